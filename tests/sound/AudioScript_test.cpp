// What the game asks to hear: the saved settings applied to the music, the effects the match raises,
// their rate and their silence, heard through AudioScript's record of what it played.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "game/DuelMatch.h"
#include "render/ScreensFixture.h"
#include "snake/SnakeCollisionSystem.h"
#include "sound/AudioOutput.h"
#include "sound/AudioScript.h"

// Cues print by name in a failure.
void PrintTo(SoundCue cue, std::ostream* os) { *os << SoundCueName(cue); }

namespace {

// The cues played so far, oldest first, the eating left out unless asked for.
std::vector<SoundCue> Cues(const AudioScript& audio, bool withEating = true) {
    std::vector<SoundCue> out;
    for (const AudioScript::Played& p : audio.Recent())
        if (withEating || p.cue != SoundCue::Eat) out.push_back(p.cue);
    return out;
}

long Count(const std::vector<SoundCue>& cues, SoundCue cue) { return std::count(cues.begin(), cues.end(), cue); }

TEST(AudioScriptTest, TheSavedSettingsSetTheMusicVolumeAtTheFirstFrame) {
    // An empty optional leaves its key unwritten, so a case can tell a setting that was never
    // stored from one stored as 0. That difference decides the result: a missing toggle gives full
    // volume, while a stored 0 gives silence.
    struct Case {
        const char* name;
        std::optional<int> toggle;
        std::optional<float> volume;
        float expected;
    };
    const Case cases[] = {
        {"nothing stored: full volume", std::nullopt, std::nullopt, 1.0f},
        {"no toggle: the stored volume is not read", std::nullopt, 0.3f, 1.0f},
        {"music off: silent whatever the volume", 0, 0.8f, 0.0f},
        {"a toggle other than 1 is off", 2, 0.8f, 0.0f},
        {"music on: the stored volume", 1, 0.4f, 0.4f},
        {"music on, no volume stored: full", 1, std::nullopt, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game{GameOptions{}};
        if (c.toggle) game.prefs.Set(kSoundToggle, *c.toggle);
        if (c.volume) game.prefs.Set(kSoundVolume, *c.volume);
        AudioScript& audio = *AudioScript::instance;
        // 0.5 is none of the expected values (1.0, 0.0, 0.4), so a case passes only if the first
        // frame really wrote the volume.
        audio.bgMusic.volume = 0.5f;  // whatever it held before the first frame
        game.Frame();
        EXPECT_FLOAT_EQ(audio.bgMusic.volume, c.expected);
    }
}

TEST(AudioScriptTest, ChangedSettingsAreHeardAtTheNextFrameOrAtOnceWhenApplied) {
    Game game{GameOptions{}};
    game.Frame();
    AudioScript& audio = *AudioScript::instance;
    ASSERT_FLOAT_EQ(audio.bgMusic.volume, 1.0f);

    game.prefs.Set(kSoundToggle, 1);
    game.prefs.Set(kSoundVolume, 0.25f);
    game.Frame();
    EXPECT_FLOAT_EQ(audio.bgMusic.volume, 0.25f);

    game.prefs.Set(kSoundToggle, 0);
    // No frame runs between this call and the check below, so the change to 0 can only come from
    // ApplySettings itself.
    audio.ApplySettings();
    EXPECT_FLOAT_EQ(audio.bgMusic.volume, 0.0f);

    // While the settings panel is open it may move the player's volume itself, without storing it;
    // that stands until the keys change.
    audio.bgMusic.volume = 0.6f;
    // The stored toggle is still 0, so a frame that applied the settings afresh would put the
    // volume back to 0. Keeping 0.6 shows that a frame leaves the volume alone while the keys are
    // as they were last applied.
    game.Frame();
    EXPECT_FLOAT_EQ(audio.bgMusic.volume, 0.6f);
}

TEST(AudioScriptTest, EffectsPlayAtThePlayersVolumeAndNotAtAllWithTheMusicOff) {
    Game game{GameOptions{}};
    game.prefs.Set(kSoundToggle, 1);
    game.prefs.Set(kSoundVolume, 0.5f);
    game.Frame();
    AudioScript& audio = *AudioScript::instance;
    // The cue goes through the game's own sound hook and not straight to AudioScript, so this also
    // checks that the two are connected.
    CallHook(game.services.sound.Play, SoundCue::Kill);
    // Stops the test here if nothing was played, since the lines below index the first entry.
    ASSERT_EQ(audio.Recent().size(), 1u);
    EXPECT_EQ(audio.Recent()[0].cue, SoundCue::Kill);
    EXPECT_FLOAT_EQ(audio.Recent()[0].volume, 0.5f);

    game.prefs.Set(kSoundToggle, 0);
    game.Frame();
    for (SoundCue cue : {SoundCue::Kill, SoundCue::Button, SoundCue::Eat, SoundCue::Death, SoundCue::Reward})
        CallHook(game.services.sound.Play, cue);
    // The count is still the 1 from the first Kill: the five cues asked for while the music is off
    // are dropped before they are recorded, not recorded at volume 0.
    EXPECT_EQ(audio.PlayedCount(), 1u) << "with the music off the game is silent";

    // Switched on again, the volume stays 0 until the slider moves, and so does the game.
    game.prefs.Set(kSoundToggle, 1);
    // Silence has two separate causes, a toggle that is off and a volume of 0. Here the toggle is
    // 1, so the volume alone must stop the cue.
    game.prefs.Set(kSoundVolume, 0.0f);
    game.Frame();
    CallHook(game.services.sound.Play, SoundCue::Kill);
    EXPECT_EQ(audio.PlayedCount(), 1u);
}

TEST(AudioScriptTest, EatingIsRateLimitedAndARunOfOrbsClimbsInPitch) {
    Game game{GameOptions{}};  // 30 frames a second
    game.Frame();
    AudioScript& audio = *AudioScript::instance;
    // An orb every frame for a second, then a pause, then one more.
    for (int i = 0; i < 30; ++i) {
        // Asked on each of the 30 frames, but 0.12 s is 3.6 frames at 30 a second, so a play is
        // let through at i = 0, 4, 8 and so on up to 28: eight plays.
        audio.Play(SoundCue::Eat);
        game.Frame();
    }
    // A full second without eating ends the run, so the next orb starts again from step 0 instead
    // of staying at the top step, 4.
    for (int i = 0; i < 30; ++i) game.Frame();
    audio.Play(SoundCue::Eat);

    std::vector<int> steps;
    for (const AudioScript::Played& p : audio.Recent()) {
        ASSERT_EQ(p.cue, SoundCue::Eat);
        steps.push_back(p.step);
    }
    // 0.12 s at least between two: every fourth frame of 1/30 s.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 4, 4, 4, 0}));
}

TEST(AudioScriptTest, TheFirstInstanceWinsAndASecondGoesAtOnce) {
    Game game{GameOptions{}};
    // The first frame starts what the menu shows (a gift falls over it).
    game.Frame();
    AudioScript* first = AudioScript::instance;
    ASSERT_NE(first, nullptr);
    // Counted after the first frame, so that what the menu starts there is already included and
    // only the second AudioScript could change the number.
    const std::size_t behaviours = game.scene.BehaviourCount();
    AudioScript& second = game.scene.Add<AudioScript>(game);
    EXPECT_EQ(AudioScript::instance, first);
    // Checked before the next frame, because the scene removes the behaviour at the end of that
    // frame and the reference must not be used afterwards.
    EXPECT_TRUE(second.IsDestroyed());
    game.Frame();
    EXPECT_EQ(game.scene.BehaviourCount(), behaviours) << "the second one is gone at the end of its frame";
    CallHook(game.services.sound.Play, SoundCue::Reward);
    EXPECT_EQ(first->PlayedCount(), 1u) << "the game's cues still reach the first";
}

TEST(AudioScriptTest, TheSeamsAskForTheSignInAtTheFirstFrameAndTheReminderAtQuitting) {
    // These outlive the inner block on purpose: the lambdas below hold them by reference, and the
    // reminder arrives only while the Game is being destroyed.
    std::vector<std::string> log;
    std::optional<QuitReminder> reminder;
    int signIns = 0;
    {
        Game game{GameOptions{.verbose = true}};
        game.logger.SetSink([&](std::string_view line) { log.emplace_back(line); });
        AudioScript& audio = *AudioScript::instance;
        // Set before the first frame, which is when the sign-in is asked for. Answering false at
        // once takes the failure path, whose log line is looked for after the block.
        audio.signIn = [&](std::function<void(bool)> done) {
            ++signIns;
            done(false);
        };
        audio.scheduleReminder = [&](const QuitReminder& r) { reminder = r; };
        game.Frame();
        // A second frame shows that the sign-in is asked for once and not on every frame.
        game.Frame();
        EXPECT_EQ(signIns, 1);
        EXPECT_FALSE(reminder.has_value());
    }
    EXPECT_NE(std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.find("Authentication failed") != std::string::npos; }),
              log.end());
    ASSERT_TRUE(reminder.has_value());
    EXPECT_EQ(reminder->id, 1);
    // 82800 seconds is 23 hours.
    EXPECT_EQ(reminder->secondsAhead, 82800);
    EXPECT_EQ(reminder->text, "Hi there, come back and beat your record");
    EXPECT_EQ(AudioScript::instance, nullptr);
}

// ---- The cues of a real match --------------------------------------------------------------------

TEST_F(ScreensTest, AMatchIsHeardPressingEatingSprintingKillingAndDying) {
    AudioScript& audio = *AudioScript::instance;
    ReachHome();
    Press("home.classic");
    EXPECT_EQ(Cues(audio), (std::vector<SoundCue>{SoundCue::Button}));
    // The player's snake runs straight ahead through the orbs.
    std::vector<double> eatTimes;
    std::size_t seen = audio.PlayedCount();
    for (int i = 0; i < 20 * game.options.framesPerSecond && gm.isPlayerActive && eatTimes.size() < 4; ++i) {
        game.Frame();
        // The count must have moved since the last frame; otherwise an old Eat still at the back
        // of the record would be timed again on each frame that plays nothing.
        if (audio.PlayedCount() != seen && audio.Recent().back().cue == SoundCue::Eat) eatTimes.push_back(game.scene.time.unscaledTime);
        seen = audio.PlayedCount();
    }
    ASSERT_EQ(eatTimes.size(), 4u) << "the player hardly ate in twenty seconds";
    // Four times give three gaps to check. The small allowance absorbs rounding in the subtracted
    // frame times.
    for (std::size_t i = 1; i < eatTimes.size(); ++i) EXPECT_GE(eatTimes[i] - eatTimes[i - 1], AudioScript::kEatGap - 1e-6);

    ASSERT_TRUE(gm.isPlayerActive);
    {
        gm.SnakeSpeedManager(true);
        gm.SnakeSpeedManager(true);  // held: one sound
        game.Frame();
        gm.SnakeSpeedManager(false);
        // The kill is reported straight to the collision system's hook with the id of the first
        // living bot, so the test need not steer a real collision. The loop stops after one, which
        // is why exactly one Kill is expected.
        auto* kills = game.systems.Get<SnakeCollisionSystem>();
        for (const auto& s : spawner.snakes)
            if (s && !s->isPlayerSnake && !s->isDestroyed) {
                kills->onPlayerKill(s->snakeId);
                break;
            }
        KillPlayer();
        ASSERT_TRUE(RunUntil([&] { return !gm.isPlayerActive; }, 2));
        // Orbs may be eaten at moments the test does not control, so Eat is left out; otherwise
        // one could land after the Death that must come last.
        const std::vector<SoundCue> cues = Cues(audio, false);
        EXPECT_EQ(Count(cues, SoundCue::Sprint), 1);
        EXPECT_EQ(Count(cues, SoundCue::Kill), 1);
        EXPECT_EQ(cues.back(), SoundCue::Death);
    }
}

TEST(AudioDuelTest, TheReadyCountTicksEachNumberThenTheFightAndTheResultSound) {
    Game game{GameOptions{}};
    DuelMatch m{game};
    AudioScript& audio = *AudioScript::instance;
    ASSERT_TRUE(m.OpenAndFight());
    std::vector<SoundCue> cues = Cues(audio, false);
    EXPECT_EQ(cues, (std::vector<SoundCue>{SoundCue::DuelCount, SoundCue::DuelCount, SoundCue::DuelCount, SoundCue::DuelGo}));

    // With every other snake gone the player is the last one left, which wins the duel.
    for (ECSSnake* bot : m.Others()) m.spawner.DestroySnake(*bot);
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == DuelModeController::DuelState::Won; }, 1));
    EXPECT_EQ(Cues(audio, false).back(), SoundCue::DuelWon);

    m.duel.replayBtnDuelMode.Click();
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == DuelModeController::DuelState::Fighting; }, 8));
    m.Seconds(1.2f);
    m.KillPlayer();
    ASSERT_TRUE(m.RunUntil([&] { return m.duel.State() == DuelModeController::DuelState::Lost; }, 1));
    cues = Cues(audio, false);
    // The size is unsigned, so with fewer than two cues the index size() - 2 below would wrap
    // round to a huge number.
    ASSERT_GE(cues.size(), 2u);
    EXPECT_EQ(cues[cues.size() - 2], SoundCue::Death);
    EXPECT_EQ(cues.back(), SoundCue::DuelLost);
}

// ---- The device ----------------------------------------------------------------------------------

TEST(AudioDeviceTest, AGameWithoutItsWindowNeverOpensTheDevice) {
    Game game{GameOptions{}};
    for (int i = 0; i < 10; ++i) game.Frame();
    EXPECT_EQ(AudioScript::instance->Device(), nullptr);
    // SDL answers for the whole process, so audio left initialised by an earlier test in the same
    // run would show up here too.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(AudioDeviceTest, WithTheDummyDriverTheMusicPlaysAtThePlayersVolumeAndEffectsStart) {
    // Must come before OpenDevice, since SDL reads the variable when its audio starts. The last
    // argument replaces a value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // never the speakers
    Game game{GameOptions{}};
    game.prefs.Set(kSoundToggle, 1);
    game.prefs.Set(kSoundVolume, 0.7f);
    AudioScript& audio = *AudioScript::instance;
    // Opened by hand, because a game without its window does not open the device itself.
    ASSERT_TRUE(audio.OpenDevice());
    game.Frame();
    auto& device = const_cast<sound::AudioOutput&>(*audio.Device());
    device.WaitForMusic();
    EXPECT_TRUE(device.MusicReady());
    // The dummy driver pulls buffers in real time.
    for (int i = 0; i < 100 && device.MusicFramesPlayed() == 0; ++i) SDL_Delay(10);
    // The loop above waits at most 100 times 10 ms, about a second, and leaves as soon as the
    // first frames have been pulled.
    EXPECT_GT(device.MusicFramesPlayed(), 0u);
    CallHook(game.services.sound.Play, SoundCue::DuelWon);
    EXPECT_EQ(audio.Recent().back().volume, 0.7f);
}

TEST(AudioDeviceTest, NoDeviceIsOneLineAndASilentGame) {
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> log;
    {
        Game game{GameOptions{}};
        game.logger.SetSink([&](std::string_view line) { log.emplace_back(line); });
        AudioScript& audio = *AudioScript::instance;
        EXPECT_FALSE(audio.OpenDevice());
        EXPECT_EQ(audio.Device(), nullptr);
        game.Frame();
        CallHook(game.services.sound.Play, SoundCue::Kill);
        EXPECT_EQ(audio.PlayedCount(), 1u) << "the game asks as it would; only the device is missing";
    }
    // The environment belongs to the process, so the driver name is put back for the tests that
    // run after this one.
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    const long lines = std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("no sound device") != std::string::npos; });
    // The failed opening, the frame and the cue together leave a single line, so a missing device
    // does not fill the log.
    EXPECT_EQ(lines, 1);
}

} // namespace
