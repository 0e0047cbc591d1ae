/*
 * Turns kills, points, shares and skin changes into achievement reports, and runs the shaking kill
 * text. The event methods lead to Report, which checks the done key, the enabling flag, sign-in
 * and the in-flight set before asking the service. The answer comes through a callback, and an
 * accepted one stores the pro mask and the done key. The kill text lives apart in textEffect,
 * which a coroutine clears.
 */
#include "progress/AchievementManager.h"

#include <cmath>
#include <numbers>

#include "core/GameContext.h"
#include "core/Strings.h"
#include "engine/Log.h"
#include "progress/GPGSID.h"
#include "progress/GameService.h"

// The nine report methods reach these rows by fixed position, so moving a row would make a method
// report another achievement. Their static lifetime lets a pending callback keep a reference to
// one.
const std::array<AchievementManager::Achievement, 9> AchievementManager::kAchievements = {{
    {GPGSID::achievement_first_kill, kFirstKill, 0},
    {GPGSID::achievement_five_kill, kFiveKill, 1},
    {GPGSID::achievement_ten_kills, kTenKill, 2},
    {GPGSID::achievement_hundred_kills, kHundredKill, 3},
    {GPGSID::achievement_edit_snake, kEditSnake, 4},
    {GPGSID::achievement_social_media_share, kSocialMedia, 5},
    {GPGSID::achievement_get_200_points, kTwoHundredPoints, 6},
    {GPGSID::achievement_get_100000_points, kOneLakhPoints, 7},
    {GPGSID::achievement_play_second_time, kPlaySecondTime, 8},
}};

namespace {

// The kill text's shakes come from a source of their own, so a kill never changes the match that
// the game's seed plays.
constexpr std::uint64_t kTextEffectSeedSalt = 0x6b696c6cULL;

} // namespace

float TextEffect::Rotation(double elapsed) const {
    if (elapsed < 0 || elapsed >= kShakeSeconds) return 0;
    // Runs from 0 up to 1. At 0.5 s t is 0.25, so 1.25 shakes have passed: swing is 1, turn with a
    // zero seed is cos 20°, about 0.94, and the result is 45 * 0.75 * 0.94, about 32 degrees.
    const double t = elapsed / kShakeSeconds;
    // Each of the shakes swings to a side turned a little from the last, and dies away to rest.
    const double swing = std::sin(t * kShakeVibrato * 2 * std::numbers::pi);
    const double turn = std::cos((shakeSeed + kShakeRandomness * std::floor(t * kShakeVibrato)) * std::numbers::pi / 180);
    return static_cast<float>(kShakeStrength * (1 - t) * swing * turn);
}

int TextEffect::Shown() const {
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i].active) return static_cast<int>(i);
    return -1;
}

AchievementManager::AchievementManager(GameContext& game, GameService& service)
    : Behaviour("AchievementManager"),
      ifAchievementReportingEnabled(game.config.achievements.ifAchievementReportingEnabled),
      game_(game),
      service_(service),
      random_(game.options.seed ^ kTextEffectSeedSalt) {}

void AchievementManager::Report(const Achievement& a) {
    engine::PlayerPrefs& prefs = game_.prefs;
    if (prefs.HasKey(a.doneKey.key) || !ifAchievementReportingEnabled) return;
    // No report while signed out, and one at a time: the answer decides whether it is tried again.
    if (!service_.IsSignedIn() || inFlight_.contains(a.id)) return;
    // Entered before the call, so a repeated event cannot send the same report while the answer is
    // due.
    inFlight_.insert(a.id);
    service_.ReportProgress(a.id, 100.0, [this, &a](bool accepted) {
        // Cleared on refusal too, or the achievement could not be tried again while this manager
        // lives.
        inFlight_.erase(a.id);
        if (!accepted) {
            engine::Log("the game service turned down " + std::string(a.id) + "; it is tried again next time");
            return;
        }
        game_.prefs.Set(FamilyPref(kProMasks, a.proMask), 1);
        game_.prefs.Set(a.doneKey, 1);
        game_.prefs.Save();
    });
}

void AchievementManager::FirstSnakeKill() { Report(kAchievements[0]); }
void AchievementManager::Kill5Snakes() { Report(kAchievements[1]); }
void AchievementManager::Kill10Snakes() { Report(kAchievements[2]); }
void AchievementManager::Kill100Snakes() { Report(kAchievements[3]); }
void AchievementManager::SnakeEdit() { Report(kAchievements[4]); }
void AchievementManager::SocialMediaShare() { Report(kAchievements[5]); }
void AchievementManager::GetTwoHundredPoints() { Report(kAchievements[6]); }
void AchievementManager::GetOneLakhPoints() { Report(kAchievements[7]); }
void AchievementManager::PlaySecondTime() { Report(kAchievements[8]); }

void AchievementManager::EnemySnakeKillCounter(int killCounter) {
    // The draw comes first in the condition, so a kill uses up one random number even with no
    // snake in the arena.
    if (random_.Range(0, 3) == 1 && playerSnakeExists && playerSnakeExists()) ShowKillText();
    // A milestone falls through to the smaller ones, giving those refused earlier another try: 10
    // attempts the ten, five and first-kill reports, and Report drops those already done. Counts
    // in between, such as 7, report nothing.
    switch (killCounter) {
        case 100: Kill100Snakes(); [[fallthrough]];
        case 10: Kill10Snakes(); [[fallthrough]];
        case 5: Kill5Snakes(); [[fallthrough]];
        case 1: FirstSnakeKill(); break;
        default: break;
    }
}

void AchievementManager::ShowKillText() {
    for (ui::Text& t : textEffect.texts) t.active = false;
    textEffect.texts[static_cast<std::size_t>(random_.Range(0, 3))].active = true;
    textEffect.shownAt = GetScene().time.time;
    textEffect.shakeSeed = random_.Range(-TextEffect::kShakeRandomness, TextEffect::kShakeRandomness);
    // The older timer must go first: with texts shown at 0 s and 2 s, it would hide the second at
    // 3 s, after one second instead of three.
    StopCoroutine("HideKillText");
    // The effect is an argument, not a capture, since the coroutine outlives the temporary lambda
    // and captures would dangle.
    StartCoroutine(
        [](TextEffect& effect) -> engine::Routine {
            co_await engine::WaitForSeconds{TextEffect::kHideAfter};
            for (ui::Text& t : effect.texts) t.active = false;
        }(textEffect),
        "HideKillText");
}

void AchievementManager::CheckIfColorAndMaskChanged() {
    if (!playerMaskNo || playerMaskNo() == -1) return;
    engine::Log("Color and mask have been changed ****************");
    SnakeEdit();
}

void AchievementManager::CheckIfColorAndMaskChangedSoon() {
    StartCoroutine(
        [](AchievementManager& self) -> engine::Routine {
            co_await engine::WaitForSeconds{1};
            self.CheckIfColorAndMaskChanged();
        }(*this),
        "CheckIfColorAndMaskChanged");
}

void AchievementManager::CheckPointsAchievements(int points) {
    if (points > 99999) GetOneLakhPoints();
    else if (points >= 200) GetTwoHundredPoints();
}

void AchievementManager::PlaySessionCount() {
    engine::PlayerPrefs& prefs = game_.prefs;
    const int counter = prefs.HasKey(kSecondPlay.key) ? prefs.Get(kSecondPlay) + 1 : 1;
    prefs.Set(kSecondPlay, counter);
    prefs.Save();
    if (counter >= 1) PlaySecondTime();
}

void AchievementManager::UnlockAllProMasks() {
    service_.LoadAchievements([this](const std::vector<ServiceAchievement>& list) {
        if (list.empty()) {
            engine::Log("No achievements returned");
            return;
        }
        // The place in the list picks the mask, so the service's order must match the pro mask
        // order.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].completed) game_.prefs.Set(FamilyPref(kProMasks, static_cast<int>(i)), 1);
        game_.prefs.Save();
    });
}

std::string AchievementManager::LockedProMaskText(const Strings& strings, int proMask) {
    if (proMask < 0 || proMask >= static_cast<int>(achivementTexts.size())) return {};
    return strings.Format("achievement.lockedMask", {strings.Get(achivementTexts[static_cast<std::size_t>(proMask)])});
}
