// The credits' links, built from the "maker" settings (store hosts, name, ids, Facebook page).
#include "game/ui/UICredits.h"

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/debug/Debug.h"
#include "game/presentation/AudioController.h"

namespace {

// Turns the "maker" settings into web links and opens them for the credits buttons. Both handlers
// click first; the store link is then pieced together for the running platform, while the Facebook
// page is taken as it is stored. An empty string stands for a link that is not available, and
// neither handler opens one.
void ClickSound() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
}

std::string Maker(const char* key) {
    return engine::Settings::GetString("maker", key);
}

void Open(const std::string& url) {
    if (url.empty()) {
        Debug::LogWarning("The maker's page is not set in the settings...");
        return;
    }
    engine::Application::OpenURL(url);
}

} // namespace

// Joins the settings as they stand, so the host must not end in a slash and the name must already
// be in URL form. With id 7, the iPhone link ends in /id7?mt=8.
std::string UICredits::DeveloperPageURL() {
    const std::string name = Maker("name");
    if (name.empty()) {
        return {};
    }
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
    case engine::RuntimePlatform::WindowsEditor:
    case engine::RuntimePlatform::Desktop: {
        const std::string host = Maker("androidStoreHost");
        return host.empty() ? std::string() : host + "/store/apps/developer?id=" + name;
    }
    case engine::RuntimePlatform::IPhonePlayer: {
        const std::string host = Maker("iosStoreHost");
        const std::string id = Maker("iosDeveloperId");
        return host.empty() || id.empty() ? std::string()
                                          : host + "/us/developer/" + name + "/id" + id + "?mt=8";
    }
    }
    return {};
}

// An empty link is passed over without the warning Open gives, since some platforms have no
// developer page.
void UICredits::KestrunGames() {
    ClickSound();
    if (std::string url = DeveloperPageURL(); !url.empty()) {
        engine::Application::OpenURL(url);
    }
}

void UICredits::KestrunGamesFacebook() {
    ClickSound();
    Open(Maker("facebookPage"));
}

template <> void engine::ComponentRegistration<UICredits>::Describe(TypeBuilder<UICredits>& b) {
    b.EntryPoint("KestrunGames", &UICredits::KestrunGames)
        .EntryPoint("KestrunGamesFacebook", &UICredits::KestrunGamesFacebook);
}
DEEPSHOT_REGISTER(UICredits);
