/*
 * Checks what a Game keeps across restarts and what it shares with other Games in the same
 * process. The first tests cover stored preferences, a damaged store and the clocks. The rest
 * build Games one after the other, side by side and in either order of destruction, and use
 * ExpectCurrent to compare the static pointers with the objects in the scene of the Game that
 * should be current. The Game built last is current until it goes, and another one takes its place
 * just for the length of its own frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "TempDir.h"
#include "controls/Controls.h"
#include "bots/Population.h"
#include "bots/SnakeManager.h"
#include "controls/CameraManager.h"
#include "controls/JoyStickManager.h"
#include "core/CoroutineHelper.h"
#include "core/EventManager.h"
#include "core/GameClock.h"
#include "engine/Utf8.h"
#include "core/PrefKeys.h"
#include "core/TimerTool.h"
#include "customisation/ColorSelectionManager.h"
#include "customisation/LooknFeelDisplay.h"
#include "customisation/MaskManager.h"
#include "customisation/SkinManager.h"
#include "food/FoodSpawner.h"
#include "game/DuelModeController.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/TeamModeWindow.h"
#include "progress/KavenTool.h"
#include "progress/LocalGameService.h"
#include "snake/SnakeSpawner.h"
#include "sound/AudioScript.h"

namespace {

namespace fs = std::filesystem;

TEST(Game, PreferencesSurviveARestartOnTheSameDataFolder) {
    struct Case {
        const char* name;
        bool killed;  // the process dies instead of quitting
        int eggs;     // what the next launch reads
    };
    const Case cases[] = {{"killed", true, 42}, {"quit", false, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            Game game(GameOptions{.seed = 3, .dataDir = dir.path});
            game.prefs.Set(kEggs, 42);
            game.prefs.Set(kPlayerName, "Ana");
            game.prefs.Save();
            game.Frame();  // the frame's end hands the save to the writer
            // Waits until the writer has finished, so that 42 is on the disk before 99 is set.
            // Without it the killed case could find neither value.
            ASSERT_TRUE(game.prefs.WaitForWriter());
            game.prefs.Set(kEggs, 99);  // never saved: lost with a killed process, written by quitting
            // Throws the unsaved 99 away before the Game is destroyed, so the destructor cannot
            // write it as it does when quitting.
            if (c.killed) game.prefs.DropPending();
        }
        Game game(GameOptions{.seed = 3, .dataDir = dir.path});
        EXPECT_EQ(game.prefs.Get(kEggs), c.eggs);
        EXPECT_EQ(game.prefs.Get(kPlayerName), "Ana");
    }
}

TEST(Game, AHandEditedNameIsCutWhenItLoads) {
    TempDir dir;
    const std::string longName = "Ana" + std::string(100000, 'x');
    {
        // Writes through the bare preference store, so the long name reaches the disk without
        // passing through a Game. It is stored when prefs goes out of scope.
        engine::PlayerPrefs prefs(dir.path);
        prefs.Set(kPlayerName, longName);
    }
    Game game(GameOptions{.dataDir = dir.path});
    const std::string name = game.prefs.Get(kPlayerName);
    // The name is plain ASCII, so bytes and code points agree and size can be compared with the
    // limit directly.
    EXPECT_EQ(name.size(), engine::kNameMaxCodePoints);
    EXPECT_EQ(name.substr(0, 4), "Anax");
}

TEST(Game, ACorruptPreferenceFileStartsOnDefaults) {
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the broken file is complete
    // before the Game opens it.
    std::ofstream(dir.path / "prefs.sqlite") << "this is not a database at all, just words";
    Game game(GameOptions{.dataDir = dir.path});
    EXPECT_EQ(game.prefs.Get(kEggs), 9);
    // A fresh store must have replaced the broken one, so that later saves still reach the disk.
    EXPECT_TRUE(game.prefs.IsPersistent());
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(dir.path))
        movedAside |= entry.path().filename().string().starts_with("prefs.sqlite.corrupt");
    // The damaged file is renamed and not deleted. Just the start of its new name is checked,
    // which leaves the ending free.
    EXPECT_TRUE(movedAside);
}

TEST(Game, FramesAdvanceTheClocksAtTheSimulationRate) {
    Game game(GameOptions{});
    for (int i = 0; i < 30; ++i) game.Frame();
    EXPECT_EQ(game.scene.time.frameCount, 30);
    EXPECT_NEAR(game.scene.time.time, 1.0, 1e-5);
    // Thirty frames make one second, and fifty fixed steps in it are 0.02 s each, so some frames
    // run one step and others two.
    EXPECT_EQ(game.scene.time.fixedStepCount, 50);
}

TEST(Game, EachGameStartsFromAFreshContext) {
    {
        Game first(GameOptions{});
        EXPECT_EQ(Game::current, &first);
        EXPECT_EQ(engine::Logger::current, &first.logger);
    }
    // The closing brace has destroyed the first Game, and its static pointer must be cleared with
    // it and not left dangling.
    EXPECT_EQ(Game::current, nullptr);
    Game second(GameOptions{});
    EXPECT_EQ(Game::current, &second);
}

// Each named singleton as its static pointer has it, beside the one `scene` holds (null: none).
struct Bound {
    const char* name;
    // Held as void pointers so that singletons of unrelated types fit in one list and can be
    // compared by address.
    const void* pointer;
    const void* own;
};

template <class T>
const T* In(const engine::Scene* scene) {
    // A null scene yields null, so the same list also serves the case in which no Game is left and
    // the statics must be null.
    return scene != nullptr ? scene->Find<T>() : nullptr;
}

std::vector<Bound> Singletons(const engine::Scene* s) {
    // Converted to the base type first, because GameService::current points to the base and a base
    // can lie at another address than its derived object. Once both are void pointers the compiler
    // can no longer adjust them.
    const GameService* service = In<LocalGameService>(s);
    return {
        {"AudioScript::instance", AudioScript::instance, In<AudioScript>(s)},
        {"SkinManager::_instance", SkinManager::_instance, In<SkinManager>(s)},
        {"LooknFeelDisplay::_instance", LooknFeelDisplay::_instance, In<LooknFeelDisplay>(s)},
        {"SnakeSpawner::Instance", SnakeSpawner::Instance, In<SnakeSpawner>(s)},
        {"FoodSpawner::Instance", FoodSpawner::Instance, In<FoodSpawner>(s)},
        {"GameService::current", GameService::current, service},
        {"MaskManager::instance", MaskManager::instance, In<MaskManager>(s)},
        {"SnakeManager::instance", SnakeManager::instance, In<SnakeManager>(s)},
        {"Population::instance", Population::instance, In<Population>(s)},
        {"JoyStickManager::instance", JoyStickManager::instance, In<JoyStickManager>(s)},
        {"CameraManager::instance", CameraManager::instance, In<CameraManager>(s)},
        {"GameClock::instance", GameClock::instance, In<GameClock>(s)},
        {"GameManager::instance", GameManager::instance, In<GameManager>(s)},
        {"DuelModeController::instance", DuelModeController::instance, In<DuelModeController>(s)},
        {"TeamModeWindow::instance", TeamModeWindow::instance, In<TeamModeWindow>(s)},
        {"ColorSelectionManager::_instance", ColorSelectionManager::_instance, In<ColorSelectionManager>(s)},
    };
}

// Every static reads as `g`'s (null: as no Game's): the singletons, the logger, the tasks' scene.
// A test's Game has no controls or camera (the program adds them); the rest it has.
void ExpectCurrent(const Game* g) {
    EXPECT_EQ(Game::current, g);
    EXPECT_EQ(engine::Logger::current, g != nullptr ? &g->logger : nullptr);
    EXPECT_EQ(CoroutineRunner::BoundScene(), g != nullptr ? &g->scene : nullptr);
    if (g != nullptr) {
        // The comparison below would also pass with both sides null, as it does for controls that
        // were not built, so the controller is checked on its own.
        EXPECT_NE(GameManager::instance, nullptr);
    }
    for (const Bound& b : Singletons(g != nullptr ? &g->scene : nullptr)) EXPECT_EQ(b.pointer, b.own) << b.name;
}

// Looks the bus up on each call, because the answer changes with the current Game.
EventManager& Bus() { return GlobalObject<EventManager>::Instance(); }

// The bus's listeners for `type` now, in registration order.
std::vector<IClientEventListener*> Listeners(ClientEventType type) {
    const auto& lists = Bus()._clientEventListener;
    // Uses find, since operator[] would add an empty list for an unknown type. The result is a
    // copy and does not follow later registrations.
    const auto it = lists.find(type);
    return it == lists.end() ? std::vector<IClientEventListener*>{} : it->second;
}

// Starts a classic match with the current Game's menu button, as a first press does.
GameManager& PlayClassic(Game& game) {
    // The button belongs to the current Game while the frames are run on the argument, so game
    // must be the current one.
    GameManager& gm = *GameManager::instance;
    gm.ShowFreeSkinPanel(1);
    // Not an ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(gm.isPlayerActive);
    for (int i = 0; i < 30; ++i) game.Frame();
    return gm;
}

TEST(Game, TwoGamesOneAfterTheOtherShareNothing) {
    {
        Game first(GameOptions{.seed = 3});
        ExpectCurrent(&first);
        first.Frame();
        PlayClassic(first);
        // Leaves values behind that differ from those of a fresh Game, so that anything carried
        // over would show in the second one.
        KavenTool::ADTime = 30;
        TimerTool::IsFirstShowInters = false;
        EXPECT_TRUE(KavenTool::IsStartTimer);
        EXPECT_EQ(CoroutineHelper::CoroutineCount(), 1) << "the banner's delayed call";
    }
    ExpectCurrent(nullptr);
    Game second(GameOptions{.seed = 3});
    ExpectCurrent(&second);
    EXPECT_FALSE(KavenTool::IsStartTimer);
    EXPECT_EQ(KavenTool::ADTime, 0);
    EXPECT_TRUE(TimerTool::IsFirstShowInters);
    EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
    // A listener left over from the first Game would appear here beside the new controller.
    EXPECT_EQ(Listeners(ClientEventType::GameStart), (std::vector<IClientEventListener*>{GameManager::instance}));
}

TEST(Game, ASecondGameAliveBesideTheFirstLeavesItWhole) {
    Game first(GameOptions{.seed = 3});
    first.Frame();
    GameManager& gm = *GameManager::instance;
    // Remembers the first Game's bus by address, to compare with the second's and to recognise it
    // once the second has gone.
    EventManager& bus = Bus();
    {
        Game second(GameOptions{.seed = 4});
        ExpectCurrent(&second);
        EXPECT_NE(&Bus(), &bus) << "each Game has a bus of its own";
        EXPECT_EQ(Listeners(ClientEventType::GameStart), (std::vector<IClientEventListener*>{GameManager::instance}));
        second.Frame();
        PlayClassic(second);
        KavenTool::ADTime = 30;
        EXPECT_EQ(CoroutineHelper::CoroutineCount(), 1);

        // The first plays a frame in between: it is current for its frame only.
        first.Frame([&] {
            // Runs inside the first Game's frame. The second has set ADTime to 30 and has one
            // coroutine waiting, so the zeros here show that the first sees its own state.
            ExpectCurrent(&first);
            EXPECT_FALSE(KavenTool::IsStartTimer);
            EXPECT_EQ(KavenTool::ADTime, 0);
            EXPECT_EQ(CoroutineHelper::CoroutineCount(), 0);
        });
        // After the frame the second Game is current again, with the values it had before.
        ExpectCurrent(&second);
        EXPECT_TRUE(KavenTool::IsStartTimer);
        EXPECT_EQ(KavenTool::ADTime, 30);
    }
    ExpectCurrent(&first);
    EXPECT_EQ(&Bus(), &bus);
    EXPECT_EQ(Listeners(ClientEventType::GameStart), (std::vector<IClientEventListener*>{&gm}));
    EXPECT_FALSE(KavenTool::IsStartTimer);
    EXPECT_EQ(KavenTool::ADTime, 0);

    // The first's buttons still reach its controller through its bus.
    PlayClassic(first);
    EXPECT_TRUE(KavenTool::IsStartTimer);
    gm.OnGameOverPlayButton(true);  // the in-match home button, as the screens press it
    gm.isPlayerActive = false;
    // 120 frames are four seconds, longer than the loading screen stays up on the way home.
    for (int i = 0; i < 4 * 30; ++i) first.Frame();
    EXPECT_TRUE(gm.screens.mainMenuCanvas.active);
    PlayClassic(first);
    SnakeSpawner::Instance->DestroySnake(*SnakeSpawner::Instance->playerSnake);
    for (int i = 0; i < 30 && gm.isPlayerActive; ++i) first.Frame();
    ASSERT_TRUE(gm.screens.gameOverCanvas.active);
    gm.OnGameOverPlayButton_2();  // home through the bus
    for (int i = 0; i < 4 * 30; ++i) first.Frame();
    EXPECT_TRUE(gm.screens.mainMenuCanvas.active);
}

// The first Game, with its controls, after a second one has been built beside it, has played a
// frame and gone: it plays a classic match and a duel through its own screens, pressed by name.
TEST(Game, TheFirstGamePlaysOnThroughItsScreensAfterASecondHasGone) {
    Game first(GameOptions{.seed = 3});
    // The controls are not part of a bare Game. Building them gives the first scene a
    // JoyStickManager, which the static pointer must return to later.
    const JoyStickManager& firstControls = BuildControls(first);
    ScreenStack& stack = first.screenStack;
    first.Frame();
    {
        Game second(GameOptions{.seed = 4});
        BuildControls(second);
        // The second Game's controls have taken over the static pointer, so there is something to
        // give back when that Game goes.
        EXPECT_NE(JoyStickManager::instance, &firstControls);
        second.Frame();
        EXPECT_NE(&second.screenStack, &stack);
    }
    ExpectCurrent(&first);
    EXPECT_EQ(JoyStickManager::instance, &firstControls);

    const auto on = [&](std::string_view screen) {
        // No screen may be current at the moment, so null is checked before the name is read.
        const Screen* s = stack.Current();
        return s != nullptr && s->Name() == screen;
    };
    // Runs frames until `done` holds (it is asked once a frame), at most `seconds` of game time.
    const auto runUntil = [&](const std::function<bool()>& done, float seconds) {
        // Five seconds at 30 frames per second are at most 150 turns. The condition is asked
        // before each frame and not after the last one, and false means that time ran out.
        for (int i = 0; i < static_cast<int>(seconds * first.options.framesPerSecond); ++i) {
            if (done()) return true;
            first.Frame();
        }
        return false;
    };
    ASSERT_TRUE(runUntil([&] { return on("home"); }, 5));
    ASSERT_TRUE(stack.Press("home.classic"));
    EXPECT_TRUE(on("match"));
    EXPECT_TRUE(GameManager::instance->isPlayerActive);
    // The press is itself the condition, so it is tried again on each frame until the button
    // accepts it.
    ASSERT_TRUE(runUntil([&] { return stack.Press("match.home"); }, 5)) << "the in-match home button";
    ASSERT_TRUE(runUntil([&] { return on("home"); }, 5));
    ASSERT_TRUE(stack.Press("home.duel"));
    EXPECT_TRUE(on("duelprep"));
    // The duel starts by itself from the preparation screen, so the test just runs frames until
    // the match is on.
    ASSERT_TRUE(runUntil([&] { return on("match") && GameManager::instance->isPlayerActive; }, 10));
    ASSERT_NE(DuelModeController::instance, nullptr);
    for (int i = 0; i < 60; ++i) first.Frame();
    ExpectCurrent(&first);
}

TEST(Game, DroppingGamesInEitherOrderLeavesTheRightOneCurrent) {
    for (const bool olderFirst : {false, true}) {
        SCOPED_TRACE(olderFirst ? "the older dropped first" : "the newer dropped first");
        auto older = std::make_unique<Game>(GameOptions{.seed = 3});
        auto newer = std::make_unique<Game>(GameOptions{.seed = 4});
        ExpectCurrent(newer.get());
        // The references pick which Game goes first, so one body serves both orders. Dropping the
        // newer must hand the statics back to the older, and dropping the older must leave the
        // newer's untouched.
        std::unique_ptr<Game>& dropped = olderFirst ? older : newer;
        std::unique_ptr<Game>& kept = olderFirst ? newer : older;
        dropped.reset();
        ExpectCurrent(kept.get());
        // Plays a match on the Game that is left, to show that it still works and not just that
        // the pointers match.
        PlayClassic(*kept);
        EXPECT_TRUE(KavenTool::IsStartTimer);
        kept.reset();
        ExpectCurrent(nullptr);
    }
}

} // namespace
