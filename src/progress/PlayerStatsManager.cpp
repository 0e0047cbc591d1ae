/*
 * Records the last and the best value of four results and turns times into text. The Save methods
 * share two SaveBest overloads, one for plain integers and one for 64-bit tick counts kept as
 * decimal text. LoadTicks is the one reader of those texts, both for the Load methods and for the
 * comparison with the best.
 */
#include "progress/PlayerStatsManager.h"

#include <charconv>
#include <cstdio>

#include "engine/PlayerPrefs.h"

// The last value is always overwritten, the best only by a strictly higher one: with a best of 50,
// saving 40 leaves last 40 and best 50.
void PlayerStatsManager::SaveBest(const IntPref& last, const IntPref& best, int value) {
    prefs_.Set(last, value);
    if (prefs_.Get(best) < value) prefs_.Set(best, value);
}

void PlayerStatsManager::SaveBest(const TextPref& last, const TextPref& best, std::int64_t ticks) {
    const std::string text = std::to_string(ticks);
    prefs_.Set(last, text);
    // The comparison is made on numbers, because as text "9" would rank above "10". An unreadable
    // best counts as 0, so any positive time replaces it.
    if (LoadTicks(best) < ticks) prefs_.Set(best, text);
}

std::int64_t PlayerStatsManager::LoadTicks(const TextPref& key) const {
    const std::string text = prefs_.Get(key);
    std::int64_t ticks = 0;
    // Only this class writes these texts; anything unreadable counts as no time at all.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The end check rejects texts that merely begin with a number, such as "12a"; an empty text or
    // one too large for 64 bits is reported through `error`.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return ticks;
}

void PlayerStatsManager::SaveScore(int score) { SaveBest(kLastScore, kBestScore, score); }
void PlayerStatsManager::SaveKills(int kills) { SaveBest(kLastKills, kBestKils, kills); }
void PlayerStatsManager::SaveSurvivalTime(std::int64_t ticks) { SaveBest(kLastSurvivalTime, kBestSurvivalTime, ticks); }
void PlayerStatsManager::SaveTopOneTime(std::int64_t ticks) { SaveBest(kLastTop, kBestTop, ticks); }

int PlayerStatsManager::LoadBestScore() const { return prefs_.Get(kBestScore); }
int PlayerStatsManager::LoadBestKills() const { return prefs_.Get(kBestKils); }
std::int64_t PlayerStatsManager::LoadBestSurvivalTime() const { return LoadTicks(kBestSurvivalTime); }
std::int64_t PlayerStatsManager::LoadBestTopOneTime() const { return LoadTicks(kBestTop); }
int PlayerStatsManager::LoadLastScore() const { return prefs_.Get(kLastScore); }
int PlayerStatsManager::LoadLastKills() const { return prefs_.Get(kLastKills); }
std::int64_t PlayerStatsManager::LoadLastSurvivalTime() const { return LoadTicks(kLastSurvivalTime); }
std::int64_t PlayerStatsManager::LoadLastTopOneTime() const { return LoadTicks(kLastTop); }

// At 10,000,000 ticks to the second, 36,610,000,000 ticks are 3661 seconds and give "01:01:01". A
// span of 25 hours gives "01:00:00".
std::string FormatStatsTime(std::int64_t ticks) {
    // The components of a time span: each carries the span's sign, and the hours wrap at a day.
    const std::int64_t totalSeconds = ticks / 10'000'000;
    const auto hours = static_cast<int>(totalSeconds / 3600 % 24);
    const auto minutes = static_cast<int>(totalSeconds / 60 % 60);
    const auto seconds = static_cast<int>(totalSeconds % 60);
    auto two = [](int v) {
        char b[8];
        // The sign is written apart from the digits because "%02d" counts it in the width: -5
        // would come out as "-5" instead of "-05".
        std::snprintf(b, sizeof b, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
        return std::string(b);
    };
    return two(hours) + ":" + two(minutes) + ":" + two(seconds);
}
