#pragma once
// The keeper of the game's sound for the whole process: the background music's player, the saved
// sound settings applied to it, and every effect the game asks for.
//
// The first AudioScript wins: a second one is destroyed as it is created (the Game binds
// `instance`, see game/SingletonBinding.h). At its first frame it
// applies the saved settings (SetSavedVolume) and asks the game service to sign the player in;
// when the game quits it schedules the come-back reminder. While it lives it watches the two sound
// keys of the preference store, so whatever writes them (the settings panel) is heard at the next
// frame; ApplySettings() applies them at once.
//
// Effects follow the music's toggle and volume: with the music off (or its volume at 0) the game is
// silent. Eating is soft and rate-limited: at most one eating sound per kEatGap seconds, and orbs
// eaten in a quick run climb in pitch.
//
// Only a game in a window opens the sound device (OpenDevice); without one, everything here runs
// the same and only the device is missing. Every effect that plays is recorded (the last
// kRecorded of them), which is how the tests hear the game.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/GameContext.h"
#include "core/SoundCue.h"
#include "engine/Behaviour.h"

namespace sound {
class AudioOutput;
}

// The background-music player: its volume is what the device plays at, 0 … 1. The settings panel
// may set it directly while it is open; AudioScript hands it to the device every frame.
struct MusicPlayer {
    float volume = 1.0f;
};

// The reminder scheduled when the game quits.
struct QuitReminder {
    int id = 1;
    double secondsAhead = 82800;  // 23 hours
    std::string_view title = "Quillorn";
    std::string_view text = "Hi there, come back and beat your record";
    std::array<std::uint8_t, 4> colour = {255, 68, 68, 255};
    bool sound = true, vibration = true, light = true;
    std::string_view largeIcon = "app_icon";
    int deliveryMode = 0;
};

class AudioScript final : public engine::Behaviour {
public:
    static constexpr float kEatGap = 0.12f;       // seconds between two eating sounds, at least
    static constexpr float kEatRunGap = 0.6f;     // eaten sooner than this after the last, the pitch climbs
    static constexpr std::size_t kRecorded = 64;

    struct Played {
        SoundCue cue;
        float volume;  // the player's sound volume it played at, 0 … 1
        int step;      // the eating's pitch step; 0 for the other cues
    };

    static AudioScript* instance;

    std::int32_t reviewCount = 0;  // kept with the player, not used
    MusicPlayer bgMusic;

    // Signs the player in to the game service and reports the result; left empty, nothing is asked.
    std::function<void(std::function<void(bool success)> done)> signIn;
    // Schedules the come-back reminder with the notifications; left empty, nothing is scheduled.
    std::function<void(const QuitReminder&)> scheduleReminder;

    explicit AudioScript(GameContext& game);
    ~AudioScript() override;

    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

    // Applies the stored sound settings to the music player: volume 1; with no toggle stored, that
    // is all; a toggle other than 1 silences it; else the stored volume, or 1 when there is none.
    void SetSavedVolume();
    // Reads the sound keys again now (the settings panel calls it after writing them).
    void ApplySettings();

    // Plays `cue` at the player's volume, unless the sound is off or the eating is too soon.
    void Play(SoundCue cue);

    // Opens the sound device for a game in a window; false (and one line in the log) when there is
    // none, and the game plays on silent.
    bool OpenDevice();
    [[nodiscard]] const sound::AudioOutput* Device() const { return output_.get(); }
    // Once a presented frame (not a simulation frame: a frame that catches up several of them
    // would render the music several times over, and so fall further behind): the device's share
    // of the music render where there is no thread for it.
    void PumpMusic();

    // The effects played, oldest first (at most kRecorded), and how many in all.
    [[nodiscard]] std::vector<Played> Recent() const;
    [[nodiscard]] std::size_t PlayedCount() const { return playedCount_; }

private:
    struct SeenSettings {
        bool hasToggle = false, hasVolume = false;
        std::int32_t toggle = 0;
        float volume = 0;
        bool operator==(const SeenSettings&) const = default;
    };
    [[nodiscard]] SeenSettings ReadSettings() const;
    [[nodiscard]] bool IsInstance() const { return instance == this; }

    GameContext& game_;
    std::unique_ptr<sound::AudioOutput> output_;
    SeenSettings seen_;
    float deviceVolume_ = -1;  // what the device was last given
    double lastEat_ = -1e9;
    int eatStep_ = 0;
    std::array<Played, kRecorded> played_{};
    std::size_t playedCount_ = 0;
};

// Adds the AudioScript to a new Game, first of its behaviours.
void BuildSound(GameContext& game);
