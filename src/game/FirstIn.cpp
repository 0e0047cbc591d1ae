#include "game/FirstIn.h"

#include "core/GameContext.h"
#include "game/SceneChanger.h"

void FirstIn::OnCreate() {
    SdkHooks& sdk = game_.services.sdk;
    sdk.callbacks.loginSuccess = [&game = game_] {
        game.logger.Write("登录成功,进入游戏...");
        game.services.sdk.IsLogin = true;
    };
    sdk.callbacks.loginFailed = [&game = game_](std::string_view error) {
        game.logger.Warn("登录失败！ " + std::string(error));
    };
    sdk.callbacks.initSuccess = [&game = game_] { game.logger.Write("初始化成功，登录游戏"); };
    sdk.callbacks.initFailed = [&game = game_](std::string_view error) {
        game.logger.Warn("SDK初始化失败！ " + std::string(error));
    };
    if (sdk.IsLogin || sdk.IsShowLogin) return;

    CallHook(sdk.Login);
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::Skip, this);
    listening_ = true;
    sdk.IsShowLogin = true;
    CallHook(sdk.Init);
    CallHook(sdk.ShowSplash);
    CallHook(game_.services.sdk.ShowBanner, "0");
    booting_ = true;
}

void FirstIn::OnStart() {
    if (booting_) StartCoroutine(BannerRoutine(), "BannerRoutine");
}

engine::Routine FirstIn::BannerRoutine() {
    for (int i = 0; i < 2; ++i) {
        co_await engine::WaitForSeconds{kBannerRepeatSeconds};
        CallHook(game_.services.sdk.ShowBanner, "0");
    }
}

void FirstIn::OnDestroy() {
    if (listening_) GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::Skip, this);
    listening_ = false;
}

void FirstIn::OnClientEventHandler(ClientEventType type, const ClientEventParam&) {
    if (type == ClientEventType::Skip) scenes_.LoadNewLevel(SceneChanger::kMainScene);
}
