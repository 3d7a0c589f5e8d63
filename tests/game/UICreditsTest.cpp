// Credits links: the maker's developer page on each platform and the Facebook page, both built
// from the maker settings, and nothing opened where there is no page.
#include "game/ui/UICredits.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "fixtures/EngineFixture.h"
#include "game/debug/Debug.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
using Platform = engine::RuntimePlatform;

// Needs no scene: a UICredits component on a bare object is enough, since its links depend only on
// the platform and the maker settings.
class UICreditsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Replaces the settings for the length of one test. TearDown restores them and the
        // platform, because both are static and would carry over into other tests.
        engine::Settings::Override(
            {{"maker",
              {{"name", "Kestrun+Games"},
               {"androidStoreHost", "https://play.google.com"},
               {"iosStoreHost", "https://apps.apple.com"},
               {"iosDeveloperId", "123456"},
               {"facebookPage", "https://www.facebook.com/kestrun/about"}}}});
        credits = engine::GameObject::Create("Credits")->AddComponent<UICredits>();
    }
    void TearDown() override {
        engine::Application::SetPlatform(Platform::WindowsEditor);
        engine::Settings::Reset();
        EngineFixture::TearDown();
        Debug::ForgetDebugFileForTests();
    }
    UICredits* credits = nullptr;
};

TEST_F(UICreditsTest, TheDeveloperPageFollowsThePlatform) {
    // Only the iPhone player uses the iOS host and the developer id, where 123456 becomes the
    // id123456 part. The other platforms, editor and desktop included, share the Android store
    // page, which takes the maker name as its id.
    const std::pair<Platform, const char*> cases[] = {
        {Platform::Android, "https://play.google.com/store/apps/developer?id=Kestrun+Games"},
        {Platform::WindowsEditor, "https://play.google.com/store/apps/developer?id=Kestrun+Games"},
        {Platform::Desktop, "https://play.google.com/store/apps/developer?id=Kestrun+Games"},
        {Platform::IPhonePlayer, "https://apps.apple.com/us/developer/Kestrun+Games/id123456?mt=8"},
    };
    for (auto [platform, url] : cases) {
        engine::Application::SetPlatform(platform);
        credits->KestrunGames();
        EXPECT_EQ(engine::Application::lastOpenedURL(), url);
    }
}

TEST_F(UICreditsTest, NothingOpensWithoutTheMakerSettings) {
    // The empty object takes the place of the whole maker block from SetUp. Either call opening a
    // page would show up in the last opened address.
    engine::Settings::Override(Json::object());
    engine::Application::SetPlatform(Platform::Android);
    credits->KestrunGames();
    credits->KestrunGamesFacebook();
    EXPECT_EQ(engine::Application::lastOpenedURL(), "");
}

TEST_F(UICreditsTest, TheFacebookButtonOpensTheAboutPage) {
    // The page setting is used whole, with no host or path added as for the store pages.
    credits->KestrunGamesFacebook();
    EXPECT_EQ(engine::Application::lastOpenedURL(), "https://www.facebook.com/kestrun/about");
}

} // namespace
