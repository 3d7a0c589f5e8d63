// The splash of the loading scene: fades the maker's logo in, builds the scene "Game" in the
// background and lets it appear once it is ready and at least 4.1 s of frame time have passed.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "game/core/Singleton.h"

#include <memory>

class LoadSceneController : public engine::Component, public Singleton<LoadSceneController> {
    DEEPSHOT_REFLECT(LoadSceneController);

public:
    void Awake() override;
    void Start() override;

    static constexpr float MinimumSplashSeconds = 4.1f;
    static constexpr float LogoFadeSeconds = 1.1f;
    static constexpr const char* GameSceneName = "Game";

private:
    engine::Task SetupScene();
    engine::Task TimeScene();

    engine::Ref<engine::Image> _kestrunLogoImage;
    std::shared_ptr<engine::AsyncOperation> _async;
    bool _timerDone = false;
};
