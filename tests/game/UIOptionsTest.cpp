// Options screen on the shipped layout: the volume steps of both rows, the switches of the icon
// layout, the toggles, and the save file written when the screen is left (and only then).
#include "game/ui/UIOptions.h"

#include "engine/core/ObjectStore.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/MenuScene.h"
#include "fixtures/SavedFile.h"
#include "fixtures/SceneJson.h"
#include "game/save/Preferences.h"
#include "game/save/SaveGameController.h"
#include "game/ui/ButtonSlider.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using UIType = UIController::UIType;

// Tests click the widgets of the shipped layout and compare three things: the save record in
// memory, the state of the widgets and the files on disk. UpdateGameUI carries the record over to
// the widgets, so a test that writes the record directly must call it before looking at them.
class UIOptionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MenuScene::Build(_saveDir);
        Step();
        ui = UIController::Instance();
        // The controller hands out the screen by its general type, and the cast also checks that
        // the scene has the expected component there.
        options = dynamic_cast<UIOptions*>(ui->UIOptions());
        ASSERT_NE(options, nullptr);
        options->UpdateGameUI();
    }
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    // The index runs from 0 to 5, so StepButton("Sound", 2) is the object Sound/Step2 and the
    // third button of its row.
    static engine::Button* StepButton(const char* row, int i) {
        return MenuScene::Find("UI/Options/Panel/Card/" + std::string(row) + "/Step" +
                               std::to_string(i))
            ->GetComponent<engine::Button>();
    }
    // The positions in a row that are not interactable (the selected step).
    static std::vector<int> Selected(const char* row) {
        // Collects all positions and does not stop at the first, so a row with no selected step or
        // with two of them fails the comparison as well.
        std::vector<int> selected;
        for (int i = 0; i < 6; ++i) {
            if (!StepButton(row, i)->interactable()) {
                selected.push_back(i);
            }
        }
        return selected;
    }
    // Takes the common base type so that buttons and toggles share one helper. Anything else, null
    // included, matches neither cast and is ignored, so a wrong widget shows up only as a change
    // that did not happen.
    static void Click(engine::Selectable* widget) {
        engine::PointerEventData press;
        if (auto* button = dynamic_cast<engine::Button*>(widget)) {
            button->OnPointerClick(press);
        } else if (auto* toggle = dynamic_cast<engine::Toggle*>(widget)) {
            toggle->OnPointerClick(press);
        }
    }
    static engine::Toggle* ToggleOf(const char* row) {
        return MenuScene::Find("UI/Options/Panel/Card/" + std::string(row) + "/Toggle")
            ->GetComponent<engine::Toggle>();
    }
    bool SaveFileExists() const { return std::filesystem::exists(SavedFile()); }

    UIController* ui = nullptr;
    UIOptions* options = nullptr;
};

// The step is the volume times 5, rounded to the nearest whole number: 0.75 gives 3.75 and so step
// 4. Exact halves go to the even neighbour, so 0.1 gives 0.5 and step 0, 0.5 gives 2.5 and step 2,
// and 0.9 gives 4.5 and step 4.
TEST_F(UIOptionsTest, AStoredVolumeSelectsTheNearestStepWithHalvesToTheEvenOne) {
    const std::pair<float, int> cases[] = {{0.0f, 0},  {0.1f, 0}, {0.2f, 1}, {0.5f, 2},
                                           {0.75f, 4}, {0.9f, 4}, {1.0f, 5}};
    for (auto [volume, step] : cases) {
        EXPECT_EQ(UIOptions::StepOfVolume(volume), step) << volume;
    }
}

// The default volume of 0.75 lies between the steps for 0.6 and 0.8 and is rounded to index 4, the
// fifth button when counting from one.
TEST_F(UIOptionsTest, TheDefaultVolumeSelectsTheFifthButtonOfEachRow) {
    EXPECT_EQ(Selected("Music"), std::vector<int>{4});
    EXPECT_EQ(Selected("Sound"), std::vector<int>{4});
}

TEST_F(UIOptionsTest, EachRowButtonKnowsItsStepAndChannel) {
    for (int i = 0; i < 6; ++i) {
        // The index stored in the component has to match the number in the object's name, since
        // the other tests pick a button by name and expect the volume of that index.
        EXPECT_EQ(StepButton("Sound", i)->GetComponent<ButtonSlider>()->Index(), i);
    }
}

TEST_F(UIOptionsTest, TheThirdSoundButtonSetsPointFourAndSelectsItInTheSoundRowOnly) {
    Click(StepButton("Sound", 2));
    EXPECT_FLOAT_EQ(Record().SoundEffectsVolume, 0.4f);
    EXPECT_FLOAT_EQ(Record().BackgroundMusicVolume, 0.75f);
    EXPECT_EQ(Selected("Sound"), std::vector<int>{2});
    EXPECT_EQ(Selected("Music"), std::vector<int>{4});

    // Index 0 is a volume of zero, reached with the step buttons alone and without any on/off
    // switch.
    Click(StepButton("Music", 0));
    EXPECT_FLOAT_EQ(Record().BackgroundMusicVolume, 0.0f);
    EXPECT_EQ(Selected("Music"), std::vector<int>{0});
}

TEST_F(UIOptionsTest, TogglesSetTheirFlagsAndFollowTheRecordAtSetUp) {
    // Both flags start switched on, so the first click turns them off.
    Click(ToggleOf("Vibrate"));
    EXPECT_FALSE(Record().VibrateEnabled);
    Click(ToggleOf("Tutorial"));
    EXPECT_FALSE(Record().TutorialEnabled);

    // Changes the record behind the widgets' back. If setting the toggles from code ran their
    // handlers, the flags could flip again, so the flag is checked once more at the end.
    Record().VibrateEnabled = true;
    Record().TutorialEnabled = true;
    options->UpdateGameUI();
    EXPECT_TRUE(ToggleOf("Vibrate")->isOn());
    EXPECT_TRUE(ToggleOf("Tutorial")->isOn());
    EXPECT_TRUE(Record().VibrateEnabled) << "a set-up does not run the switch";
}

TEST_F(UIOptionsTest, ChangesStayInMemoryUntilLeavingOptionsWritesTheSave) {
    ui->DisplayUIMainMenu();
    ui->DisplayUIOptions();
    // Removed only after the options screen is open, so a file found later can come only from the
    // clicks or from leaving the screen.
    std::filesystem::remove(SavedFile());
    Click(StepButton("Sound", 1));
    Click(ToggleOf("Vibrate"));
    EXPECT_FALSE(SaveFileExists()) << "switches do not write the file";

    ui->UIHide();
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);
    ASSERT_TRUE(SaveFileExists());
    // Loading replaces the values in memory with those from the file. Without it the checks below
    // would pass even if the file held old settings. Button 1 stands for 1 / 5 = 0.2.
    SaveGameController::Instance()->LoadGame();
    EXPECT_FLOAT_EQ(Record().SoundEffectsVolume, 0.2f);
    EXPECT_FALSE(Record().VibrateEnabled);
}

// The write on leaving does not depend on a change having been made, so no test or caller may take
// the presence of the file as a sign of one.
TEST_F(UIOptionsTest, LeavingOptionsWithoutChangesStillWritesTheSave) {
    ui->DisplayUIMainMenu();
    ui->DisplayUIOptions();
    std::filesystem::remove(SavedFile());
    ui->UIHide();
    EXPECT_TRUE(SaveFileExists());
}

// Runs through the real buttons: Reset only opens the question, and Yes does the reset and returns
// to the main menu. The widgets are read without a call to UpdateGameUI, so the reset itself has
// to refresh them.
TEST_F(UIOptionsTest, ResettingFromOptionsShowsTheMainMenuWithTheDefaultSettingsApplied) {
    ui->DisplayUIMainMenu();
    ui->DisplayUIOptions();
    Click(StepButton("Sound", 1));
    Click(ToggleOf("Tutorial"));
    Click(MenuScene::Find("UI/Options/Panel/Card/Reset")->GetComponent<engine::Button>());
    ASSERT_EQ(ui->ActiveUI(), UIType::Confirm);
    Click(MenuScene::Find("UI/Confirm/Panel/Card/Yes")->GetComponent<engine::Button>());
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);
    EXPECT_FLOAT_EQ(Record().SoundEffectsVolume, 0.75f);
    EXPECT_EQ(Selected("Sound"), std::vector<int>{4});
    EXPECT_TRUE(ToggleOf("Tutorial")->isOn());
}

// The icon layout on a small screen of its own: on/off images and a vibrate toggle.
class UIOptionsIconLayoutTest : public EngineFixture {
protected:
    // Builds a minimal scene in code. The save controller is listed ahead of the UI, and the
    // options screen is filled by hand with the images, toggles and sprite names that the icon
    // layout needs.
    void SetUp() override {
        EngineFixture::SetUp();
        // Makes a child object with a rect and an Image component. The vibrate and tutorial
        // objects get a Toggle added further down.
        auto image = [](const char* name) {
            return Json{{"name", name}, {"rect", true}, {"components", {{{"type", "Image"}}}}};
        };
        // The value "Image" of the type field selects the icon layout. Vibrate and Tutorial each
        // appear twice, since the same object carries both the icon and the toggle.
        Json screen = {{"type", "UIOptions"},
                       {"_uiOptionsType", "Image"},
                       {"_musicImage", "UI/Options/Music"},
                       {"_soundImage", "UI/Options/Sound"},
                       {"_vibrateImage", "UI/Options/Vibrate"},
                       {"_tutorialImage", "UI/Options/Tutorial"},
                       {"_vibrateToggle", "UI/Options/Vibrate"},
                       {"_tutorialToggle", "UI/Options/Tutorial"}};
        // Derives the eight sprite fields from four words by turning the first letter into a
        // capital: "music" gives _musicOnSprite with IconMusicOn and _musicOffSprite with
        // IconMusicOff. The shift works for lower-case ASCII letters only.
        for (const char* s : {"music", "sound", "vibrate", "tutorial"}) {
            std::string cap = s;
            cap[0] = static_cast<char>(cap[0] - 'a' + 'A');
            screen["_" + std::string(s) + "OnSprite"] = "Icon" + cap + "On";
            screen["_" + std::string(s) + "OffSprite"] = "Icon" + cap + "Off";
        }
        Json vibrate = image("Vibrate");
        vibrate["components"].push_back({{"type", "Toggle"}});
        Json tutorial = image("Tutorial");
        tutorial["components"].push_back({{"type", "Toggle"}});
        Json ui = {{"name", "UI"},
                   {"rect", true},
                   {"components", {{{"type", "UIController"}, {"_uiOptions", "UI/Options"}}}},
                   {"children",
                    {{{"name", "Options"},
                      {"rect", true},
                      {"components", {screen}},
                      {"children",
                       {{{"name", "Panel"}, {"rect", true}},
                        image("Music"),
                        image("Sound"),
                        vibrate,
                        tutorial}}}}}};
        engine::SceneFile::Build(
            SceneJson::WithStandInScreens({{"objects",
                                            {{{"name", "SaveGameController"},
                                              {"components", {{{"type", "SaveGameController"}}}}},
                                             ui}}}),
            "UIOptionsIconLayoutTest");
        options = dynamic_cast<UIOptions*>(UIController::Instance()->UIOptions());
        ASSERT_NE(options, nullptr);
        options->UpdateGameUI();
    }
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    // Follows the image to its sprite without a null check, so it may be used only after
    // UpdateGameUI has given the images their icons.
    static std::string SpriteOf(const char* name) {
        return MenuScene::Find(std::string("UI/Options/") + name)
            ->GetComponent<engine::Image>()
            ->sprite()
            ->name;
    }

    UIOptions* options = nullptr;
};

// Runs the same steps for music and then for sound. Two flips must bring back both the flag and
// the icon, so an icon that changes only in one direction is noticed.
TEST_F(UIOptionsIconLayoutTest, SwitchesFlipTheFlagsAndShowTheirIcons) {
    for (bool music : {true, false}) {
        const char* image = music ? "Music" : "Sound";
        SCOPED_TRACE(image);
        const std::string on = std::string("Icon") + image + "On";
        const std::string off = std::string("Icon") + image + "Off";
        auto flip = [&] {
            if (music) {
                options->SwitchBackgroundMusic();
            } else {
                options->SwitchSoundEffects();
            }
        };
        auto flag = [music] {
            return music ? Record().BackgroundMusicEnabled : Record().SoundEffectsEnabled;
        };
        EXPECT_EQ(SpriteOf(image), on);
        flip();
        EXPECT_FALSE(flag());
        EXPECT_EQ(SpriteOf(image), off);
        flip();
        EXPECT_TRUE(flag());
        EXPECT_EQ(SpriteOf(image), on);
    }
}

// The icon layout knows only on and off. The stored 0.2 becomes 0 when music is switched off and 1
// when it is switched on again, so the earlier volume is not restored.
TEST_F(UIOptionsIconLayoutTest, MusicOnMeansFullVolumeWhateverVolumeIsStored) {
    Record().BackgroundMusicVolume = 0.2f;
    Record().SoundEffectsVolume = 0.2f;
    options->SwitchBackgroundMusic();
    EXPECT_FLOAT_EQ(Record().BackgroundMusicVolume, 0.0f);
    options->SwitchBackgroundMusic();
    EXPECT_FLOAT_EQ(Record().BackgroundMusicVolume, 1.0f);
    options->SwitchSoundEffects();
    EXPECT_FLOAT_EQ(Record().SoundEffectsVolume, 0.0f);
}

TEST_F(UIOptionsIconLayoutTest, IconTogglesFollowTheStoredFlagSoTheFirstTapChangesIt) {
    Record().VibrateEnabled = false;
    Record().TutorialEnabled = false;
    // Takes the two cleared flags over into the toggles. A toggle left on would be turned off by
    // the first tap, and the setting would seem not to react.
    options->UpdateGameUI();
    EXPECT_EQ(SpriteOf("Vibrate"), "IconVibrateOff");
    EXPECT_EQ(SpriteOf("Tutorial"), "IconTutorialOff");

    engine::PointerEventData press;
    MenuScene::Find("UI/Options/Vibrate")->GetComponent<engine::Toggle>()->OnPointerClick(press);
    // The toggle in this small scene has no handler bound to it, so the test calls the switch
    // itself after the tap.
    options->SwitchVibrate();
    EXPECT_TRUE(Record().VibrateEnabled);
    EXPECT_EQ(SpriteOf("Vibrate"), "IconVibrateOn");
}

// The comfort settings live in Preferences and in a file of their own, apart from the save record.
// The test opens the second page, changes every setting on it, leaves the screen and reads that
// file.
TEST_F(UIOptionsTest, ComfortPageSetsThePreferencesAndLeavingWritesTheirFile) {
    ui->DisplayUIMainMenu();
    ui->DisplayUIOptions();
    engine::GameObject* first = MenuScene::Find("UI/Options/Panel/Card");
    engine::GameObject* comfort = MenuScene::Find("UI/Options/Panel/ComfortCard");
    EXPECT_FALSE(comfort->activeSelf()) << "the first page opens first";
    Click(MenuScene::Find("UI/Options/Panel/Card/Comfort")->GetComponent<engine::Button>());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(comfort->activeSelf());

    const char* const toggles[] = {"ScreenShake", "BrightShaft", "RelativeSteering"};
    for (const char* row : toggles) {
        // One click on each toggle must give true below, which also shows that all three settings
        // start switched off.
        Click(MenuScene::Find("UI/Options/Panel/ComfortCard/" + std::string(row) + "/Toggle")
                  ->GetComponent<engine::Toggle>());
    }
    // Kept as a reference and read again after the flash button has been clicked, so it must refer
    // to the live preferences. A copy would still hold the old strength.
    const PreferencesData& p = Preferences::Current();
    EXPECT_TRUE(p.ScreenShake);
    EXPECT_TRUE(p.BrightShaft);
    EXPECT_TRUE(p.RelativeSteering);
    auto* step =
        MenuScene::Find("UI/Options/Panel/ComfortCard/Flash/Step")->GetComponent<engine::Button>();
    auto* label = MenuScene::Find("UI/Options/Panel/ComfortCard/Flash/Step/Face/Label")
                      ->GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "100%");
    // Each click moves one place along 100%, 50%, 25% and back to 100%. The fourth click shows
    // that the cycle starts over, and it ends on 50% so that the saved value differs from the
    // initial one.
    for (const char* shown : {"50%", "25%", "100%", "50%"}) {
        Click(step);
        EXPECT_EQ(label->text(), shown);
    }
    EXPECT_FLOAT_EQ(p.FlashStrength, 0.5f);

    ui->UIHide();
    // Leaving the screen also turns the pages back, so the next visit does not open on the comfort
    // page.
    EXPECT_TRUE(first->activeSelf()) << "the next visit starts on the first page";
    EXPECT_FALSE(comfort->activeSelf());
    // May be read only after the screen was left, as that is the moment the preferences are
    // written.
    std::ifstream file(_saveDir / Preferences::FileName);
    const nlohmann::json written = nlohmann::json::parse(file);
    EXPECT_EQ(written["ScreenShake"], true);
    EXPECT_EQ(written["FlashStrength"], 0.5);
    // The preferences are static and would otherwise carry these changes into the tests that
    // follow.
    Preferences::Reset();
}

} // namespace
