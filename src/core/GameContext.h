#pragma once
// What every subsystem of the game may reach: the options the Game was built with, the authored
// scene values, the logger, the preference store, the entity world and its systems, the trigger
// step, the scene of behaviours, the match state, the match screens' widget state and the hooks
// between the match controller and the systems around it.
//
// The Game (src/game/Game.h) is the one GameContext of a run: it builds the scene from the
// subsystems and runs the frame. Subsystems include this header, never the match controller.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/CameraState.h"
#include "core/GameClock.h"
#include "core/GameMode.h"
#include "core/MusicSettings.h"
#include "core/MatchServices.h"
#include "core/SceneConfig.h"
#include "core/ScreenStack.h"
#include "core/Screens.h"
#include "core/Strings.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Systems.h"
#include "engine/World.h"

struct GameOptions {
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;  // empty: preferences are kept in memory only
    bool verbose = false;           // keeps the diagnostic log on after boot
    // The game talks to the desktop: due reminders become desktop notifications and links open in
    // the browser. Off (tests, headless, screenshot and scripted runs), both only go to the log.
    bool desktop = false;
    int framesPerSecond = 30;       // simulation frames per second of game time
    // The language of this run, a language name ("korean") or code ("ko"), used instead of the
    // stored choice and not stored; empty: the stored choice, else the system language.
    std::string language;
    // The operating system's language by name ("Korean", "ChineseSimplified"); the program reads
    // it, a test sets it; empty: unknown.
    std::string systemLanguage;
    bool noAds = false;             // no advertising at all: no panel, rewarded videos pay at once
    // The placeholders of the advertising are cards on the screen stack (the window game's default);
    // without it they are kept as state only, and the flows of the tests and scripts run unbroken.
    bool adPanels = false;
    std::optional<DateTime> now;    // the calendar's start; empty: the system's date
};

// What kind of match is on. Written by the match controller and the duel and team flows that run
// on it; everyone else reads it through GameContext::Match().
struct MatchState {
    GameMode gameMode = GameMode::Normal;
    TeamMode teamMode = TeamMode::_2x2;
    bool isPlayerActive = false;   // the player's snake is in a match
    bool isDuelTimerOver = false;  // the duel's clock has run out

    [[nodiscard]] bool IsDuel() const { return gameMode == GameMode::DuelMode; }
    [[nodiscard]] bool IsTeam() const { return gameMode == GameMode::TeamMode; }
    [[nodiscard]] bool IsThreeTeams() const { return IsTeam() && teamMode == TeamMode::_3x3; }
};

class GameContext {
public:
    // Name of the system that runs the trigger-contact step: movement systems run before it, the
    // trigger passes after it.
    static constexpr const char* kPhysicsStep = "PhysicsStep";

    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    [[nodiscard]] const MatchState& Match() const { return match_; }

    const GameOptions options;
    const SceneConfig& config;
    // Every text the game shows, by key, in the player's language; the language controller
    // switches it, and every screen shows the new language on its next frame.
    Strings strings;
    engine::Logger logger;
    engine::PlayerPrefs prefs;  // on `dataDir/prefs.sqlite`, or in memory when that cannot be used
    engine::World world;
    engine::Systems systems;
    engine::Physics* physics = nullptr;  // the trigger-contact step, one of the systems
    // The one top-down camera: the follow camera drives it, a duel places it, the drawing reads it.
    CameraState camera;
    // The canvases of the match controller: which is up, the texts they show.
    MatchScreens screens;
    // Every screen and card of the game, and which of them is up, takes input and goes back.
    ScreenStack screenStack;
    // Hooks between the match controller and the systems around it; see MatchServices.h.
    MatchServices services;
    // What the settings panel tells the music player; see MusicSettings.h.
    MusicSettings music;

protected:
    GameContext(GameOptions options, const SceneConfig& config, const Strings& strings, engine::PlayerPrefs prefs);
    ~GameContext() = default;

private:
    friend class GameManager;  // the controller writes the match state, and hands it to its modes
    MatchState match_;

public:
    engine::Scene scene;  // declared last: its behaviours go first at teardown
};
