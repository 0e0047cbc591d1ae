#pragma once
// Loads a scene in the background. The game has one scene, "Main": loading it again takes the
// game back to the main menu with the match left and the arena refilled, over the frames the load
// takes, while the menu's loading circle turns.
#include <string>
#include <string_view>

#include "engine/Behaviour.h"

class GameManager;

class SceneChanger final : public engine::Behaviour {
public:
    static constexpr std::string_view kMainScene = "Main";
    // Frames a load takes before the scene is back.
    static constexpr int kLoadFrames = 2;

    // `gm` outlives the changer.
    explicit SceneChanger(GameManager& gm) : Behaviour("SceneChanger"), gm_(gm) {}

    // Starts loading `name`; false (one line in the log) when the game has no scene of that name.
    bool LoadNewLevel(std::string_view name);
    [[nodiscard]] bool IsLoading() const { return framesLeft_ > 0; }
    // How many loads have finished.
    [[nodiscard]] int Loads() const { return loads_; }
    void Update() override;

private:
    GameManager& gm_;
    int framesLeft_ = 0;
    int loads_ = 0;
};
