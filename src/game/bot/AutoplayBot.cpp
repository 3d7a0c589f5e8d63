// The autoplay bot's screen taps and its play.
#include "game/bot/AutoplayBot.h"

#include "engine/ads/SimulatedAdsProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/bot/TapTarget.h"
#include "game/core/AssetController.h"
#include "game/core/MissionData.h"
#include "game/core/WorldController.h"
#include "game/player/PlayerController.h"
#include "game/progression/MissionController.h"
#include "game/progression/ShopButton.h"
#include "game/progression/ShopItem.h"
#include "game/progression/UIMission.h"
#include "game/progression/UIShop.h"
#include "game/progression/UISnapScroll.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIConfirm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using GameStateType = WorldController::GameStateType;
using Kind = ShaftView::Kind;

constexpr int Finger = 0;
constexpr int32_t SettleFrames = 24; // a screen's panel is in place (its slide is ~0.3 s)
constexpr int32_t TapCooldownFrames = 30;
constexpr int32_t OfferLookFrames = 120; // the main menu is looked at before the reward offer
constexpr int32_t MaxTutorialPages = 8;  // then the tutorial is closed
constexpr float Look = 12.0f;            // how far below the feet the bot looks (units)
constexpr float ColumnHalfWidth = 0.45f; // the character's half width and a margin
constexpr float FeetBelowCentre = 0.36f;
constexpr float ShaftHalfWidth = 4.4f; // candidate targets stay off the walls
constexpr float TargetStep = 0.2f;
constexpr float TravelCost = 0.25f; // per unit of sideways distance
constexpr float SpikesCost = 8.0f;
constexpr float BatCost = 1.0f;
constexpr float KeepTargetMargin = 0.75f;
constexpr float BatShotRange = 8.0f;
constexpr float BrakeClearance = 1.6f;
constexpr float ThreatDistance = 1.4f;
constexpr int32_t StuckFrames = 20;
// Without this much new depth for NoProgressFrames the bot is stuck on a ledge; a target that
// only the steering dead zone keeps it from reaching looks fine to ChooseTargetX for ever.
constexpr float ProgressDepth = 0.5f;
constexpr int32_t NoProgressFrames = 120;
constexpr int32_t EscapeFrames = 90;
// Past a ledge's edge by the column and this much, so that the character stops clear of it
// even SteeringDeadZone short of the finger.
constexpr float EscapeMargin = 0.35f;
constexpr float EscapeStep = 2.0f;      // sideways try when no ledge is seen under the feet
constexpr float SameLedgeHeight = 0.3f; // floor pieces this level with each other form one ledge
// A lifted touch is still listed in the frame it ends; the gun fires and the shield goes up only
// in a frame with no touch at all, so the finger stays off for one more frame.
constexpr int32_t LiftFrames = 1;
constexpr int32_t DragSteps = 4;
// A shop visit that has not ended after this many looks is given up until the next run.
constexpr int32_t MaxShopLooks = 20;
// A gun that reloads fast enough can hover over spikes for ever: after this many brakes without
// new depth the bot lets the fall go on.
constexpr int32_t MaxBrakesWithoutProgress = 12;

bool Playing(GameStateType state) {
    return state == GameStateType::GamePlaying || state == GameStateType::GameContinuePlaying;
}

} // namespace

AutoplayBot::AutoplayBot() {
    // TapButtonBoundTo refills this list on each call, and the reserve saves it from growing on
    // screens with up to 32 buttons.
    _buttons.reserve(32);
}

// Each frame goes to one handler at most: the age gate, then a full-screen ad, then play or the
// menus. While the age gate is up, the screen and cooldown counters below stand still.
void AutoplayBot::BeforeFrame() {
    if (_ageGate.BeforeFrame()) {
        return;
    }
    const UIController* ui = UIController::Instance();
    if (ui == nullptr) {
        return;
    }
    if (ui->ActiveUI() != _screen) {
        _screen = ui->ActiveUI();
        _screenFrames = 0;
        // The page count survives while the tutorial stays up and starts again from 0 once another
        // screen has been seen.
        if (_screen != UIType::Tutorial) {
            _tutorialPages = 0;
        }
    } else {
        ++_screenFrames;
    }
    // Counted before the ad check, because closing an ad waits for the cooldown as well.
    if (_cooldown > 0) {
        --_cooldown;
    }
    if (HandleFullScreenAd()) {
        return;
    }
    if (_screen == UIType::Game) {
        Play();
    } else {
        OnScreen(*ui);
    }
}

// Takes one action a frame at most. A drag under way comes first, then lifting a finger still held
// from play, and only then a tap, which uses the same finger and so needs it free.
void AutoplayBot::OnScreen(const UIController& ui) {
    if (ContinueDrag()) {
        return;
    }
    if (_fingerDown) {
        Release();
        return;
    }
    const UIScreen* screen = ui.ScreenOf(_screen);
    if (screen == nullptr || _screenFrames < SettleFrames || _cooldown > 0) {
        return;
    }
    const engine::GameObject& object = *screen->gameObject();
    // True can also mean that the offer is still being waited for, so the cooldown spaces out the
    // asking too. With no cooldown left at frame 24, the menu is asked at frames 24, 54, 84, 114
    // and 144, and the last is the first past OfferLookFrames.
    if (TakeRewardOffer(ui, object)) {
        _cooldown = TapCooldownFrames;
        return;
    }
    bool tapped = false;
    switch (_screen) {
    case UIType::MainMenu:
        // The board is visited once between runs: the flag is set here or on the board itself, and
        // Play clears it. If no button leads to the board, the bot starts a run instead.
        if (ShouldVisitMissionBoard() &&
            TapButtonBoundTo(object, {"UIController.DisplayUIMission"})) {
            _missionBoardVisited = true;
            tapped = true;
        } else {
            tapped = TapButtonBoundTo(object, {"UIController.DisplayUIGame"});
        }
        break;
    case UIType::GameOver:
        tapped = TapButtonBoundTo(object, {"UIController.DisplayUIGame"});
        break;
    case UIType::Mission:
        _missionBoardVisited = true;
        // While a claim counts up the board cannot be left; the bot waits for it.
        if (ui.UIHideEnabled()) {
            // A true from TapClaimableMission may mean a tap on a claim or the start of a drag to
            // reach one. The board is left only when neither was possible.
            tapped = TapClaimableMission(ui) || TapButtonBoundTo(object, {"UIController.UIHide"});
        }
        break;
    case UIType::Confirm: {
        const auto* confirm = screen->As<UIConfirm>();
        // Only a finished mission's reward is confirmed here. Reward video questions were already
        // offered to TakeRewardOffer above, and the others are dismissed.
        const bool missionReward =
            confirm != nullptr && confirm->Confirm() == UIConfirm::ConfirmType::MissionComplete;
        tapped = missionReward ? TapButtonBoundTo(object, {"UIConfirm.Yes"})
                               : TapButtonBoundTo(object, {"UIController.UIHide",
                                                           "UIController.DisplayUIMainMenu"});
        break;
    }
    case UIType::GameContinue:
        tapped = AcceptContinue
                     ? TapButtonBoundTo(object, {"UIGameContinue.Yes", "UIController.UIHide"})
                     : TapButtonBoundTo(object, {"UIController.UIHide"});
        break;
    case UIType::RateGame:
        tapped = TapButtonBoundTo(object, {"UIRateGame.No", "UIController.UIHide"});
        break;
    case UIType::Shop:
        tapped = Shop(object);
        break;
    case UIType::Tutorial:
        // Turns pages until the limit is reached or no next button can be tapped, then closes the
        // tutorial.
        if (_tutorialPages < MaxTutorialPages &&
            TapButtonBoundTo(object, {"UITutorial.NextTutorialPage"})) {
            ++_tutorialPages;
            tapped = true;
        } else {
            tapped = TapButtonBoundTo(object, {"UIController.UIHide"});
        }
        break;
    default:
        // Dialogs and menus: the way back, else home.
        tapped =
            TapButtonBoundTo(object, {"UIController.UIHide", "UIController.DisplayUIMainMenu"});
        break;
    }
    if (tapped) {
        _cooldown = TapCooldownFrames;
    }
}

// Returns true for as long as an ad is up, even when it does nothing, which keeps the bot from
// playing or tapping menus underneath. The finger is lifted in a frame of its own before the close
// button is tapped.
bool AutoplayBot::HandleFullScreenAd() {
    const engine::SimulatedAdsProvider* ads = engine::SimulatedAdsProvider::Active();
    if (ads == nullptr || ads->fullScreenAd() == 0) {
        return false;
    }
    if (_fingerDown) {
        Release();
        return true;
    }
    if (!ads->CanClose() || _cooldown > 0) {
        return true;
    }
    engine::GameObject* close = ads->overlay().closeButton();
    // A video that can already be closed is still watched until its reward is paid, since closing
    // it is held back for that.
    const bool watching = ads->videoShowing() && !ads->rewardPaid();
    if (close == nullptr || watching) {
        return true;
    }
    if (auto point = TapTarget::ScreenCentre(*close)) {
        engine::InputScript::Tap(Finger, *point);
        _cooldown = TapCooldownFrames;
    }
    return true;
}

// Works in two stages over several frames: it taps the offer from the main menu, then answers Yes
// on the confirm screen that this brings up. True means the caller must tap nothing else now.
bool AutoplayBot::TakeRewardOffer(const UIController& ui, const engine::GameObject& screen) {
    if (engine::SimulatedAdsProvider::Active() == nullptr) {
        return false;
    }
    if (_screen == UIType::Confirm) {
        const UIScreen* shown = ui.UIConfirm();
        const auto* confirm = shown != nullptr ? shown->As<UIConfirm>() : nullptr;
        const bool reward =
            confirm != nullptr &&
            (confirm->Confirm() == UIConfirm::ConfirmType::RewardBasedVideoAdCurrency ||
             confirm->Confirm() == UIConfirm::ConfirmType::RewardBasedVideoAdsTemporarilyDisabled);
        return reward && TapButtonBoundTo(screen, {"UIConfirm.Yes"});
    }
    if (_screen != UIType::MainMenu || _rewardOfferTaken || ui.UIGame() == nullptr) {
        return false;
    }
    // Play waits until the offer has been taken.
    if (_screenFrames < OfferLookFrames) {
        return true;
    }
    // The offer's button is looked for under the game HUD, not under the main menu object passed
    // in.
    _rewardOfferTaken = TapButtonBoundTo(*ui.UIGame()->gameObject(),
                                         {"UIConfirm.RewardBasedVideoAdCurrency",
                                          "UIConfirm.RewardBasedVideoAdsTemporarilyDisabled"});
    // An offer that is not there (switched off, or the ad-free hour) is not waited for.
    if (!_rewardOfferTaken) {
        // Marked as taken even though nothing was tapped, so that later menus don't look again,
        // and false lets the menu's own buttons be tried in this same frame.
        _rewardOfferTaken = true;
        return false;
    }
    return true;
}

// The names are in order of preference: a button for the second name is considered only when none
// bound to the first could be tapped. A button must be interactable, have a place on screen and be
// the one a tap there would hit.
bool AutoplayBot::TapButtonBoundTo(const engine::GameObject& screen,
                                   std::initializer_list<std::string_view> names) {
    // The list is a member only to reuse its memory; its pointers are for use within this call.
    _buttons.clear();
    screen.GetComponentsInChildren<engine::Button>(_buttons, false);
    for (std::string_view name : names) {
        for (engine::Button* button : _buttons) {
            if (!button->IsInteractable()) {
                continue;
            }
            const auto& bindings = button->onClick().bindings();
            if (std::find(bindings.begin(), bindings.end(), name) == bindings.end()) {
                continue;
            }
            auto point = TapTarget::ScreenCentre(*button->gameObject());
            if (point && Reaches(*button, *point)) {
                engine::InputScript::Tap(Finger, *point);
                return true;
            }
        }
    }
    return false;
}

bool AutoplayBot::ShouldVisitMissionBoard() const {
    const MissionController* missions = MissionController::Instance();
    return !_missionBoardVisited && missions != nullptr && missions->IsMissionUnclaimed();
}

// Taps the first claim button it can reach. If claims are waiting but none can be tapped, it
// starts dragging the list instead, which ContinueDrag carries on in later frames.
bool AutoplayBot::TapClaimableMission(const UIController& ui) {
    const auto* board = ui.ScreenAs<UIMission>(UIType::Mission);
    SaveGameController* save = SaveGameController::Instance();
    const AssetController* assets = AssetController::Instance();
    if (board == nullptr || save == nullptr || assets == nullptr) {
        return false;
    }
    const SaveGameData& record = save->SaveGameData();
    bool waiting = false;
    for (const engine::Ref<Mission>& ref : board->Missions()) {
        const Mission* row = ref.get();
        if (row == nullptr || !row->gameObject()->activeInHierarchy()) {
            continue;
        }
        const int32_t index = row->Index();
        const MissionData* entry =
            assets->MissionAsset().Find(static_cast<MissionController::MissionType>(index));
        // A row counts when it is not past the current mission, has not been claimed and has
        // reached its goal, such as a counter of 10 with a maximum of 10.
        const bool claimable = entry != nullptr &&
                               index <= static_cast<int32_t>(record.CurrentMissionType) &&
                               record.MissionClaimedCounterArray.at(index) == 0 &&
                               entry->CurrentCounter >= entry->MaxCounter;
        if (!claimable) {
            continue;
        }
        if (TapButtonBoundTo(*row->gameObject(), {"Mission.ClaimReward"})) {
            return true;
        }
        // Claimable, yet its button could not be tapped, for example because it is scrolled out of
        // view.
        waiting = true;
    }
    const std::vector<engine::Ref<Mission>>& rows = board->Missions();
    // Rows 0 and 2 measure the drag below, so it needs at least three rows.
    if (!waiting || rows.size() < 3 || rows[0].get() == nullptr || rows[2].get() == nullptr) {
        return false;
    }
    // Rows sit in chain order and claims go in order too, so the waiting ones are below.
    auto top = TapTarget::ScreenCentre(*rows[0]->gameObject());
    auto lower = TapTarget::ScreenCentre(*rows[2]->gameObject());
    const engine::Transform* content = rows[0]->transform()->parent();
    const engine::Transform* view = content != nullptr ? content->parent() : nullptr;
    auto list = view != nullptr ? TapTarget::ScreenCentre(*view->gameObject()) : std::nullopt;
    if (!top || !lower || !list) {
        return false;
    }
    _dragFrom = *list;
    // Pointing from the third row to the first, this moves the finger two rows' distance the way
    // the list has to scroll to bring lower rows into view.
    _dragBy = *top - *lower;
    _dragStep = 0;
    // From the next frame the zero step makes ContinueDrag run ahead of everything else in
    // OnScreen, including its check for a held finger, which would end the drag at once.
    Press(_dragFrom);
    return true;
}

// A negative step means no drag. With DragSteps at 4 and a distance of 400 pixels, steps 1 to 4
// put the finger at 100, 200, 300 and 400, step 5 holds it and step 6 lifts it.
bool AutoplayBot::ContinueDrag() {
    if (_dragStep < 0) {
        return false;
    }
    ++_dragStep;
    if (_dragStep <= DragSteps) {
        MoveTo(_dragFrom +
               _dragBy * (static_cast<float>(_dragStep) / static_cast<float>(DragSteps)));
    } else if (_dragStep > DragSteps + 1) {
        // Held still for a frame first, so the list keeps no speed of its own.
        Release();
        _dragStep = -1;
        _cooldown = TapCooldownFrames;
    }
    return true;
}

bool AutoplayBot::TapButton(const engine::Button& button) {
    if (!button.IsInteractable()) {
        return false;
    }
    auto point = TapTarget::ScreenCentre(*button.gameObject());
    if (!point || !Reaches(button, *point)) {
        return false;
    }
    engine::InputScript::Tap(Finger, *point);
    return true;
}

// Takes the highest index among the guns that are owned or within the coins held, or -1 if there
// is none. With gun 0 owned, 500 coins, gun 1 at 300 and gun 3 at 900, the answer is 1.
int32_t AutoplayBot::BestAffordableGun() {
    SaveGameController* save = SaveGameController::Instance();
    const AssetController* assets = AssetController::Instance();
    if (save == nullptr || assets == nullptr || UIShop::Instance() == nullptr) {
        return -1;
    }
    const SaveGameData& data = save->SaveGameData();
    int32_t best = -1;
    for (const auto& [type, gun] : assets->ShopItemAsset().ShopItemDictionary) {
        const auto index = static_cast<int32_t>(type);
        // Counting owned guns keeps the choice steady after a purchase has spent the coins, so the
        // next look goes on to equip the same gun.
        if (data.OwnShopItemArray[static_cast<size_t>(index)] || gun.Price <= data.Coin) {
            best = std::max(best, index);
        }
    }
    return best;
}

// Asked by Play before the first tap of a run. It opens the shop only if the best gun within reach
// isn't the one equipped and an earlier visit wasn't given up.
bool AutoplayBot::GoShopping() {
    const UIController* ui = UIController::Instance();
    const UIScreen* hud = ui != nullptr ? ui->UIGame() : nullptr;
    SaveGameController* save = SaveGameController::Instance();
    const int32_t best = BestAffordableGun();
    if (_shopGaveUp || hud == nullptr || save == nullptr || best < 0 ||
        best == static_cast<int32_t>(save->SaveGameData().CurrentEquippedShopItem)) {
        return false;
    }
    return TapButtonBoundTo(*hud->gameObject(), {"UIController.DisplayUIShop"});
}

// Makes one move per look: jump to the gun's page, buy it, equip it, then leave once it is the
// equipped one. The best gun is worked out afresh each time, so progress is read from the save and
// needs no step counter.
bool AutoplayBot::Shop(const engine::GameObject& shop) {
    const UIShop* screen = UIShop::Instance();
    SaveGameController* save = SaveGameController::Instance();
    const int32_t best = BestAffordableGun();
    const bool tooLong = ++_shopLooks > MaxShopLooks;
    if (screen == nullptr || save == nullptr || best < 0 || tooLong ||
        best == static_cast<int32_t>(save->SaveGameData().CurrentEquippedShopItem)) {
        // Leaving after too many looks sets the flag that keeps GoShopping from coming straight
        // back; Play clears it once a run is going.
        _shopGaveUp = _shopGaveUp || tooLong;
        _shopLooks = 0;
        return TapButtonBoundTo(shop, {"UIController.UIHide"});
    }
    const UISnapScroll* pager = screen->SnapScroll();
    // A page's number is compared with the gun's index, and the jump button with that same index
    // is tapped to get there.
    if (pager != nullptr && pager->CurrentPage() != best) {
        for (const auto& ref : screen->Buttons()) {
            const ShopButton* jump = ref.get();
            const engine::Button* button =
                jump != nullptr ? jump->GetComponent<engine::Button>() : nullptr;
            if (button != nullptr && jump->Index() == best) {
                return TapButton(*button);
            }
        }
        return false;
    }
    // On its page: the first tap buys it, the next equips it.
    for (const auto& ref : screen->Items()) {
        const ShopItem* item = ref.get();
        if (item != nullptr && item->Index() == best && item->InteractButton() != nullptr) {
            return TapButton(*item->InteractButton());
        }
    }
    return false;
}

// The ray may hit a label or picture inside the button, so the search goes up the parents.
// Anything else lying over the point makes this false.
bool AutoplayBot::Reaches(const engine::Button& button, engine::Vector2 point) const {
    engine::GameObject* hit = engine::EventSystem::Raycast(point);
    return hit != nullptr && hit->GetComponentInParent<engine::Button>() == &button;
}

void AutoplayBot::Press(engine::Vector2 screen) {
    engine::InputScript::Touch(Finger, engine::TouchPhase::Began, screen);
    _fingerDown = true;
    _fingerAt = screen;
}

void AutoplayBot::MoveTo(engine::Vector2 screen) {
    // _fingerAt stays at the last place sent, so small moves add up: at 0.2 pixels a frame, the
    // third frame reaches 0.6 and is sent.
    if (std::fabs(screen.x - _fingerAt.x) < 0.5f && std::fabs(screen.y - _fingerAt.y) < 0.5f) {
        return;
    }
    engine::InputScript::Touch(Finger, engine::TouchPhase::Moved, screen);
    _fingerAt = screen;
}

void AutoplayBot::Release() {
    // The touch ends where it was last reported, so lifting adds no sideways move.
    engine::InputScript::Touch(Finger, engine::TouchPhase::Ended, _fingerAt);
    _fingerDown = false;
}

engine::Vector2 AutoplayBot::ToScreen(float worldX, float worldY) const {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return {};
    }
    const engine::Vector3 screen = camera->WorldToScreenPoint({worldX, worldY, 0.0f});
    return {screen.x, screen.y};
}

// A held finger steers towards _targetX, and lifting it fires the gun or raises the shield. Each
// frame picks a target, decides whether to fire, and then either lifts the finger or keeps it over
// the target.
void AutoplayBot::Play() {
    _missionBoardVisited = false;
    const WorldController* world = WorldController::Instance();
    const PlayerController* player = PlayerController::Instance();
    if (world == nullptr || player == nullptr) {
        return;
    }
    const GameStateType state = world->GameState();
    const engine::Vector3 p = player->transform()->position();
    if ((state == GameStateType::GameStart || state == GameStateType::GameContinue) &&
        player->WaitingForFirstInput()) {
        // A finger still held is lifted first; shopping or the starting tap follows in a later
        // frame, once the cooldown is over.
        if (_fingerDown) {
            Release();
        } else if (_cooldown == 0 && state == GameStateType::GameStart &&
                   _screenFrames >= SettleFrames && GoShopping()) {
            _cooldown = TapCooldownFrames;
        } else if (_cooldown == 0) {
            // Below the character, clear of the HUD's buttons.
            engine::InputScript::Tap(Finger, ToScreen(p.x, p.y - 3.0f));
            _cooldown = TapCooldownFrames;
            _targetX = p.x;
            _sinceRelease = 0.0f;
        }
        // Progress is measured from where the character waits, so depth and stall counts from
        // before don't carry into the run.
        _deepestY = p.y;
        _stallFrames = _escapeFrames = _escapes = _brakes = 0;
        return;
    }
    if (!Playing(state)) {
        if (_fingerDown) {
            Release();
        }
        _deepestY = p.y;
        _stallFrames = _escapeFrames = _escapes = _brakes = 0;
        return;
    }
    _shopGaveUp = false;

    _sinceRelease += engine::Time::deltaTime();
    _view.Refresh();
    bool hop = false;
    // New depth counts in steps of more than half a unit: with -10 as the deepest, -10.4 is still
    // a stalled frame and -10.6 clears the counts. It also ends an escape that has worked.
    if (p.y < _deepestY - ProgressDepth) {
        _deepestY = p.y;
        _stallFrames = _escapeFrames = _escapes = _brakes = 0;
    } else if (++_stallFrames >= NoProgressFrames) {
        // Escapes start 120 stalled frames apart and last 90, so ChooseTargetX gets about 30
        // frames to find its own way before the next.
        _stallFrames = 0;
        StartEscape(p.x, p.y);
        hop = true;
    }
    if (_escapeFrames > 0) {
        --_escapeFrames;
        _targetX = _escapeX;
    } else {
        _targetX = ChooseTargetX(p.x, p.y);
    }

    const ShopItemData& gun = player->CurrentGun();
    // Besides ammunition, the gun needs more than its shot interval since the last lift, or
    // lifting the finger again would give up steering for no shot.
    const bool gunReady = player->GunState() != PlayerController::WeaponState::Recharging &&
                          player->ShotsRemaining() > 0 && _sinceRelease > gun.TimeBetweenShots;
    const bool shieldReady = player->ShieldState() == PlayerController::WeaponState::Ready;
    Kind first = Kind::Floor;
    const float clear = Clearance(p.x, p.y, first);

    // Stuck means standing on the ground, hardly moving sideways and still more than 0.4 units
    // from the target. One frame without all three starts the count again.
    if (player->OnGround() && std::fabs(p.x - _lastX) < 0.01f && std::fabs(p.x - _targetX) > 0.4f) {
        ++_stuckFrames;
    } else {
        _stuckFrames = 0;
    }
    _lastX = p.x;

    bool fire = false;
    // The first reason that holds wins, so a bat in the way is shot before spikes are braked for,
    // and only braking adds to _brakes.
    if (gunReady && BatBelow(p.x, p.y)) {
        fire = true; // a shot at the bat below
    } else if (first == Kind::Spikes && clear < BrakeClearance && (gunReady || shieldReady) &&
               _brakes < MaxBrakesWithoutProgress) {
        fire = true; // recoil brakes the fall, the shield covers the landing
        ++_brakes;
    } else if (shieldReady && ThreatClose(p.x, p.y)) {
        fire = true;
    } else if (gunReady && (_stuckFrames > StuckFrames || hop)) {
        fire = true; // hop off the ledge
        _stuckFrames = 0;
    }
    // Firing takes a held finger. If it is already up, the code falls through to press again, and
    // a later frame can lift it.
    if (fire && _fingerDown) {
        Release();
        _sinceRelease = 0.0f;
        _liftFrames = LiftFrames;
        return;
    }
    // After the frame that ends the touch, this leaves one frame with no touch at all, and the
    // finger goes down again in the one after.
    if (_liftFrames > 0) {
        --_liftFrames;
        return;
    }
    // Converted anew each frame, so the finger stays over the same world x when the camera moves.
    const engine::Vector2 point = ToScreen(_targetX, p.y);
    if (!_fingerDown) {
        Press(point);
    } else {
        MoveTo(point);
    }
}

// Finds the drop from the feet to the nearest box top in the character's column, and reports in
// first what is there. With y 0 the feet are at -0.36, so a floor top at -3.36 gives 3. If nothing
// lies within Look, the result is Look and first stays Floor.
float AutoplayBot::Clearance(float x, float y, Kind& first) const {
    const float feet = y - FeetBelowCentre;
    float best = Look;
    first = Kind::Floor;
    for (const ShaftView::Box& box : _view.boxes()) {
        if (box.kind == Kind::Coin || box.maxX <= x - ColumnHalfWidth ||
            box.minX >= x + ColumnHalfWidth || box.maxY > feet + 0.2f) {
            continue;
        }
        // A top up to 0.2 above the feet still counts as below them, and the drop is then held at
        // 0 instead of going negative.
        const float d = std::max(0.0f, feet - box.maxY);
        if (d < best) {
            best = d;
            first = box.kind;
        }
    }
    return best;
}

bool AutoplayBot::Blocked(float x, float toX, float y) const {
    const float lo = std::min(x, toX) - ColumnHalfWidth;
    const float hi = std::max(x, toX) + ColumnHalfWidth;
    for (const ShaftView::Box& box : _view.boxes()) {
        if ((box.kind == Kind::Floor || box.kind == Kind::Spikes) && box.maxX > lo &&
            box.minX < hi && box.maxY > y - 0.3f && box.minY < y + 0.4f) {
            return true;
        }
    }
    return false;
}

void AutoplayBot::StartEscape(float x, float y) {
    // The ledge under the feet, grown over the pieces level with it that it touches.
    const float feet = y - FeetBelowCentre;
    bool found = false;
    float top = 0.0f;
    // Chosen so that with no ledge found the margins added below cancel out, and the two goals are
    // exactly EscapeStep to the left and right of x.
    float lo = x - EscapeStep + ColumnHalfWidth + EscapeMargin;
    float hi = x + EscapeStep - ColumnHalfWidth - EscapeMargin;
    for (const ShaftView::Box& box : _view.boxes()) {
        // Of the pieces under the column and level with the feet, the one with the highest top is
        // taken as the ledge.
        if ((box.kind == Kind::Floor || box.kind == Kind::Spikes) &&
            box.maxX > x - ColumnHalfWidth && box.minX < x + ColumnHalfWidth &&
            box.maxY > feet - SameLedgeHeight && box.maxY < feet + SameLedgeHeight &&
            (!found || box.maxY > top)) {
            found = true;
            top = box.maxY;
            lo = box.minX;
            hi = box.maxX;
        }
    }
    // Repeats until nothing is added, as one piece may bring the next within reach. Gaps under
    // 0.9, the column's full width, are bridged: a ledge from 0 to 1 takes in a piece starting at
    // 1.5. Each pass must widen the ledge, so the loop ends.
    for (bool grew = found; grew;) {
        grew = false;
        for (const ShaftView::Box& box : _view.boxes()) {
            if ((box.kind == Kind::Floor || box.kind == Kind::Spikes) &&
                std::fabs(box.maxY - top) < SameLedgeHeight &&
                box.maxX > lo - 2.0f * ColumnHalfWidth && box.minX < hi + 2.0f * ColumnHalfWidth &&
                (box.minX < lo || box.maxX > hi)) {
                lo = std::min(lo, box.minX);
                hi = std::max(hi, box.maxX);
                grew = true;
            }
        }
    }
    const float left = lo - ColumnHalfWidth - EscapeMargin;
    const float right = hi + ColumnHalfWidth + EscapeMargin;
    // A side is open when its goal lies within the shaft limits and no floor or spikes stand in
    // the way.
    const bool leftOpen = left >= -ShaftHalfWidth && !Blocked(x, left, y);
    const bool rightOpen = right <= ShaftHalfWidth && !Blocked(x, right, y);
    // The open side first, else the nearer; a second try takes the other side, and so on.
    bool goLeft = leftOpen != rightOpen ? leftOpen : x - left <= right - x;
    // _escapes goes back to 0 on new depth, so the sides alternate only while the bot stays stuck
    // at the same place.
    if (_escapes % 2 == 1) {
        goLeft = !goLeft;
    }
    ++_escapes;
    // A goal past the wall is pulled back to the limit, such as -5 to -4.4.
    _escapeX = std::clamp(goLeft ? left : right, -ShaftHalfWidth, ShaftHalfWidth);
    _escapeFrames = EscapeFrames;
}

// Scores each place by its free drop, less 0.25 per unit of travel and a cost for what waits
// below. From x 0, an open column at 2 scores 12 - 0.5 = 11.5, while staying above spikes 5 units
// down scores 5 - 8 = -3.
float AutoplayBot::ChooseTargetX(float x, float y) const {
    auto score = [this, x, y](float candidate) {
        if (Blocked(x, candidate, y)) {
            return -1e9f;
        }
        Kind first = Kind::Floor;
        const float clear = Clearance(candidate, y, first);
        float s = clear - TravelCost * std::fabs(candidate - x);
        // At the full Look nothing was seen, so first holds only its default and no cost applies.
        if (clear < Look) {
            s -= first == Kind::Spikes ? SpikesCost : first == Kind::Bat ? BatCost : 0.0f;
        }
        return s;
    };
    // Staying put is scored first, and a candidate must beat it outright, so a tie causes no move.
    float bestX = x;
    float best = score(x);
    // Steps of 0.2 from -4.4 to 4.4 give 45 places. The small allowance keeps the last one in
    // despite rounding in the repeated sums.
    for (float c = -ShaftHalfWidth; c <= ShaftHalfWidth + 1e-3f; c += TargetStep) {
        const float s = score(c);
        if (s > best) {
            best = s;
            bestX = c;
        }
    }
    // The old target is kept unless the best beats it by more than the margin, which stops the bot
    // from swinging between near equals. Against a best of 11.5, an old target scoring 10.8 stays
    // and one scoring 10.7 is dropped.
    if (score(_targetX) >= best - KeepTargetMargin) {
        return _targetX;
    }
    return bestX;
}

bool AutoplayBot::BatBelow(float x, float y) const {
    Kind first = Kind::Floor;
    const float clear = Clearance(x, y, first);
    // The bat has to be the first thing under the column; a floor or spikes above it make this
    // false.
    return first == Kind::Bat && clear < BatShotRange;
}

bool AutoplayBot::ThreatClose(float x, float y) const {
    for (const ShaftView::Box& box : _view.boxes()) {
        if (box.kind != Kind::Bat && box.kind != Kind::BatBullet) {
            continue;
        }
        const float cx = (box.minX + box.maxX) * 0.5f;
        const float cy = (box.minY + box.maxY) * 0.5f;
        // Measured between centres and in any direction, so a bat or bullet from the side or above
        // counts as well.
        if (std::hypot(cx - x, cy - y) < ThreatDistance) {
            return true;
        }
    }
    return false;
}
