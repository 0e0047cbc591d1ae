#pragma once
// How the settings panel reaches whoever plays the music, without either knowing the other. The
// panel writes "PREFS_SOUND_TOGGLE" and "PREFS_SOUND_VOLUME" to the store as the player changes
// them, and calls these hooks as it does; the music player sets them and reads the store at start.
#include <functional>

struct MusicSettings {
    // The music player's volume (0 … 1) as the panel sets it: at each volume change while the music
    // is on, and each frame the panel is up and its slider has moved since the last call. Switching
    // the music off moves the slider to 0, so the volume follows.
    std::function<void(float volume)> onVolume;
    // The music switched on (true) or off (false) on the panel.
    std::function<void(bool on)> onMusic;

    void Volume(float volume) const {
        if (onVolume) onVolume(volume);
    }
    void Music(bool on) const {
        if (onMusic) onMusic(on);
    }
};
