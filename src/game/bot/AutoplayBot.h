// The autoplay bot: plays as a player would, only through the scripted input source. On a
// screen it taps the button bound to the entry point that goes on; in a run it taps to start,
// holds to steer toward open gaps and releases to fire at bats below, to brake above spikes or
// to hop off a ledge. When the fall makes no new depth for a while it steers off the ledge it
// stands on, past the character's steering dead zone, and hops. Between runs it claims finished
// missions on the mission board. It reads the game's state to decide and never calls game
// operations.
#pragma once

#include "engine/math/Vector2.h"
#include "game/bot/AgeGateAnswerer.h"
#include "game/bot/ShaftView.h"
#include "game/ui/UIController.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

class AutoplayBot {
public:
    // The continue offer is always taken: the game allows one a run.
    static constexpr bool AcceptContinue = true;

    AutoplayBot();
    // Call before each frame: looks at what the last frame left and queues this frame's input.
    void BeforeFrame();

private:
    using UIType = UIController::UIType;

    void OnScreen(const UIController& ui);
    // Ads as a player meets them: closes an interstitial once it can be closed, watches a
    // rewarded video to its reward and then closes it. True while a full-screen ad is up.
    bool HandleFullScreenAd();
    // On a phone, asks once for the main menu's reward video (after a look at the menu), and
    // says Yes to a reward question; true when it tapped or is still looking.
    bool TakeRewardOffer(const UIController& ui, const engine::GameObject& screen);
    void Play();
    // Taps the first interactable button under the screen bound to one of names (in order of
    // preference) that a tap at its centre would reach; false when there is none yet.
    bool TapButtonBoundTo(const engine::GameObject& screen,
                          std::initializer_list<std::string_view> names);
    bool Reaches(const engine::Button& button, engine::Vector2 point) const;
    // A finished mission's reward waits and the board has not been looked at since the last run.
    bool ShouldVisitMissionBoard() const;
    // Taps the first claimable row the board shows; when the rows waiting lie below the list's
    // visible band, drags the list up two rows instead. False when there is nothing to claim.
    bool TapClaimableMission(const UIController& ui);
    // A drag under way: the finger moves in DragSteps frames, holds still, then lifts.
    bool ContinueDrag();

    // Taps the button when a tap at its centre would reach it.
    bool TapButton(const engine::Button& button);

    // Shopping between runs: the best gun the coins reach (owned ones count), by shop order,
    // which is price order; -1 without a shop.
    static int32_t BestAffordableGun();
    // Before a run starts: a better gun is within reach, so the HUD's shop button is tapped.
    bool GoShopping();
    // In the shop: turns to the best gun's page, buys it, equips it, then goes back.
    bool Shop(const engine::GameObject& shop);

    void Press(engine::Vector2 screen);
    void MoveTo(engine::Vector2 screen);
    void Release();
    engine::Vector2 ToScreen(float worldX, float worldY) const;

    // Steering: the x below which the fall runs longest, spikes and bats weighed against it.
    float ChooseTargetX(float x, float y) const;
    // A piece at the character's height y between x and toX stands in the way.
    bool Blocked(float x, float toX, float y) const;
    // No new depth for a while: picks a way off the ledge under the character, a side at a time.
    void StartEscape(float x, float y);
    // Distance from the character's feet down to the first obstacle over [x - half, x + half],
    // and that obstacle's kind (Floor when the column is open for the whole look).
    float Clearance(float x, float y, ShaftView::Kind& first) const;
    bool BatBelow(float x, float y) const;
    bool ThreatClose(float x, float y) const;

    AgeGateAnswerer _ageGate;
    ShaftView _view;
    std::vector<engine::Button*> _buttons;
    bool _fingerDown = false;
    engine::Vector2 _fingerAt;
    UIType _screen = UIType::Display;
    int32_t _screenFrames = 0; // frames the active screen has stayed the same
    int32_t _cooldown = 0;     // frames to wait before the next tap on a screen
    int32_t _tutorialPages = 0;
    bool _missionBoardVisited = false; // since the last run began
    int32_t _dragStep = -1;            // frame of the drag under way; -1: none
    engine::Vector2 _dragFrom;
    engine::Vector2 _dragBy;
    float _targetX = 0.0f;
    float _sinceRelease = 0.0f; // game seconds since the finger was last lifted in play
    int32_t _liftFrames = 0;    // frames the finger stays off after a lift in play
    float _lastX = 0.0f;
    int32_t _stuckFrames = 0;
    float _deepestY = 0.0f;    // lowest height since the last new depth (world y)
    int32_t _stallFrames = 0;  // frames of play since the last new depth
    int32_t _escapeFrames = 0; // frames left to hold toward _escapeX
    int32_t _escapes = 0;      // tries since the last new depth; each takes the other side
    float _escapeX = 0.0f;
    bool _rewardOfferTaken = false;
    int32_t _brakes = 0;      // brakes over spikes since the last new depth
    int32_t _shopLooks = 0;   // looks for the next tap in the shop this visit
    bool _shopGaveUp = false; // until the next run: the shop could not be worked
};
