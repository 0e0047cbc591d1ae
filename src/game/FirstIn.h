#pragma once
// The boot object of the game's scene: it sets the publisher SDK's four answers, and the first
// time in the Game asks the SDK to sign in, set up, show its splash and the banner (at once, after
// 2 s and after 4 s). A skip event reloads the scene. A second boot object only sets the answers:
// the sign-in is asked for once.
#include "core/EventManager.h"
#include "engine/Behaviour.h"

class GameContext;
class SceneChanger;

class FirstIn final : public engine::Behaviour, public IClientEventListener {
public:
    static constexpr float kBannerRepeatSeconds = 2;

    // `game` and `scenes` outlive the boot object.
    FirstIn(GameContext& game, SceneChanger& scenes) : Behaviour("FirstIn"), game_(game), scenes_(scenes) {}

    void OnCreate() override;
    // The banner's two repeats begin with the first frame.
    void OnStart() override;
    void OnDestroy() override;
    // Skip: the scene is loaded again by its name.
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

private:
    engine::Routine BannerRoutine();

    GameContext& game_;
    SceneChanger& scenes_;
    bool listening_ = false;
    bool booting_ = false;  // this one asked the SDK
};
