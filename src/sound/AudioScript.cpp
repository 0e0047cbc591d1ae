/*
 * Keeps one music volume in step with the stored settings and hands it to the device and to the
 * effects. Update compares the settings with the copy last seen, so a volume set directly on the
 * player lasts until a stored key changes. Effects come in through the callbacks installed in
 * OnCreate and are rate-limited, scaled and recorded before the device is looked at, so that path
 * is the same without one. The scene's callbacks do nothing unless this object is the bound
 * instance.
 */
#include "sound/AudioScript.h"

#include <algorithm>
#include <string>

#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "sound/AudioOutput.h"
#include "sound/Effects.h"

AudioScript* AudioScript::instance = nullptr;

AudioScript::AudioScript(GameContext& game) : Behaviour("AudioScript"), game_(game) {}

AudioScript::~AudioScript() = default;

void AudioScript::OnCreate() {
    // A second copy has been destroyed as it joined the scene (the Game binds `instance`).
    if (!IsInstance()) return;
    game_.services.sound.Play = [this](SoundCue cue) { Play(cue); };
    game_.screenStack.onPress = [this](std::string_view) { Play(SoundCue::Button); };
}

void AudioScript::OnStart() {
    if (!IsInstance()) return;
    SetSavedVolume();
    // Remembering what was just applied keeps the first Update from applying it again over a
    // volume set in between.
    seen_ = ReadSettings();
    if (signIn) signIn([](bool success) {
        if (!success) engine::Log("Authentication failed");
    });
}

void AudioScript::OnDestroy() {
    // A rejected second copy must not clear the callbacks that the surviving one installed.
    if (!IsInstance()) return;
    if (scheduleReminder) scheduleReminder(QuitReminder{});
    // Both callbacks capture `this`, so they have to go before the object does.
    game_.services.sound.Play = nullptr;
    game_.screenStack.onPress = nullptr;
    if (output_) output_->Close();
    output_.reset();
}

AudioScript::SeenSettings AudioScript::ReadSettings() const {
    const engine::PlayerPrefs& prefs = game_.prefs;
    SeenSettings s;
    s.hasToggle = prefs.HasKey(kSoundToggle);
    s.hasVolume = prefs.HasKey(kSoundVolume);
    if (s.hasToggle) s.toggle = prefs.Get(kSoundToggle);
    if (s.hasVolume) s.volume = prefs.Get(kSoundVolume);
    return s;
}

void AudioScript::SetSavedVolume() {
    const engine::PlayerPrefs& prefs = game_.prefs;
    bgMusic.volume = 1.0f;
    if (!prefs.HasKey(kSoundToggle)) return;
    if (prefs.Get(kSoundToggle) != 1) {
        bgMusic.volume = 0.0f;
    } else {
        bgMusic.volume = prefs.HasKey(kSoundVolume) ? prefs.Get(kSoundVolume) : 1.0f;
    }
}

void AudioScript::ApplySettings() {
    SetSavedVolume();
    seen_ = ReadSettings();
}

void AudioScript::PumpMusic() {
    if (output_) output_->Pump();
}

void AudioScript::Update() {
    if (!IsInstance()) return;
    // A few lookups in the store's map: cheap enough to do every frame.
    if (const SeenSettings now = ReadSettings(); !(now == seen_)) {
        SetSavedVolume();
        seen_ = now;
    }
    if (output_ && bgMusic.volume != deviceVolume_) {
        // The unclamped value is remembered: a volume of 1.5 is sent once as 1, not again at the
        // next frame.
        deviceVolume_ = bgMusic.volume;
        output_->SetMusicVolume(std::clamp(deviceVolume_, 0.0f, 1.0f));
    }
}

void AudioScript::Play(SoundCue cue) {
    if (!IsInstance()) return;
    const float volume = std::clamp(bgMusic.volume, 0.0f, 1.0f);
    // Leaving here, a silent cue is not recorded and does not move the eating's pitch run.
    if (volume <= 0.0f) return;
    int step = 0;
    if (cue == SoundCue::Eat) {
        const double now = game_.scene.time.unscaledTime;
        const double since = now - lastEat_;
        if (since < kEatGap) return;
        // Eats at 0, 0.05, 0.3 and 1.0 s give step 0, nothing, step 1 and step 0; the dropped one
        // leaves `lastEat_` alone.
        eatStep_ = since < kEatRunGap ? std::min(eatStep_ + 1, sound::kEatSteps - 1) : 0;
        step = eatStep_;
        lastEat_ = now;
    }
    played_[playedCount_ % kRecorded] = {cue, volume, step};
    ++playedCount_;
    if (output_) output_->PlayEffect(cue, step, volume * sound::EffectLevel(cue));
}

bool AudioScript::OpenDevice() {
    if (!IsInstance()) return false;
    if (output_) return output_->IsOpen();
    auto output = std::make_unique<sound::AudioOutput>();
    std::string why;
    if (!output->Open(why)) {
        engine::Warn("no sound device (" + why + "): playing without sound");
        return false;
    }
    // Kept only once open, so a later call after a failure tries again.
    output_ = std::move(output);
    deviceVolume_ = std::clamp(bgMusic.volume, 0.0f, 1.0f);
    output_->SetMusicVolume(deviceVolume_);
    return true;
}

std::vector<AudioScript::Played> AudioScript::Recent() const {
    std::vector<Played> out;
    const std::size_t n = std::min(playedCount_, kRecorded);
    // After 70 effects this reads 6 to 69: slots 6 to 63, then 0 to 5.
    for (std::size_t i = playedCount_ - n; i < playedCount_; ++i) out.push_back(played_[i % kRecorded]);
    return out;
}

void BuildSound(GameContext& game) { game.scene.Add<AudioScript>(game); }
