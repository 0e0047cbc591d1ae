/*
 * Boots the publisher SDK: OnCreate sets the callbacks, then goes on only if the shared login
 * state says neither signed in nor already asked. Passing that test sets booting_, which lets
 * OnStart run the banner repeats, and listening_, which tells OnDestroy that there is a Skip
 * registration to undo.
 */
#include "game/FirstIn.h"

#include "core/GameContext.h"
#include "game/SceneChanger.h"

void FirstIn::OnCreate() {
    SdkHooks& sdk = game_.services.sdk;
    SdkCallbacks answers;
    // The callbacks capture the game context, not this object, so an answer that comes after the
    // boot object is gone does not reach into it.
    answers.loginSuccess = [&game = game_] {
        game.logger.Write("登录成功,进入游戏...");
        // Looked up again when the answer comes, since it may arrive long after OnCreate has
        // returned.
        if (SdkLoginState* state = game.services.sdk.LoginState ? game.services.sdk.LoginState() : nullptr)
            state->IsLogin = true;
    };
    answers.loginFailed = [&game = game_] { game.logger.Warn("登录失败！"); };
    answers.initSuccess = [&game = game_] { game.logger.Write("初始化成功，登录游戏"); };
    answers.initFailed = [&game = game_] { game.logger.Warn("SDK初始化失败！"); };
    CallHook(sdk.SetCallbacks, answers);

    // Without a receiver nothing could answer, nor remember that the SDK was asked.
    SdkLoginState* state = sdk.LoginState ? sdk.LoginState() : nullptr;
    if (state == nullptr || state->IsLogin || state->IsShowLogin) return;

    CallHook(sdk.Login);
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::Skip, this);
    listening_ = true;
    state->IsShowLogin = true;
    CallHook(sdk.Init);
    CallHook(sdk.ShowSplash);
    CallHook(sdk.ShowBanner, "0");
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
