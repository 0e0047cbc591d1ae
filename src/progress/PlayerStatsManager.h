#pragma once
// The player's records: for score, kills, survival time and time as the longest snake, the last
// match's value and the best value, kept in the preference store. Times are 100 ns tick counts,
// stored as decimal text.
//
// The four Save operations do not save the store; whoever ends the match does.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "core/PrefKeys.h"

namespace engine {
class PlayerPrefs;
}

class PlayerStatsManager : public engine::Behaviour {
public:
    static constexpr std::string_view KEY_BEST_SCORE = kBestScore.key;
    static constexpr std::string_view KEY_BEST_KILLS = kBestKils.key;
    static constexpr std::string_view KEY_BEST_TOP = kBestTop.key;
    static constexpr std::string_view KEY_BEST_SURVIVAL_TIME = kBestSurvivalTime.key;
    static constexpr std::string_view KEY_LAST_SCORE = kLastScore.key;
    static constexpr std::string_view KEY_LAST_KILLS = kLastKills.key;
    static constexpr std::string_view KEY_LAST_TOP = kLastTop.key;
    static constexpr std::string_view KEY_LAST_SURVIVAL_TIME = kLastSurvivalTime.key;

    // The store must outlive this object.
    explicit PlayerStatsManager(engine::PlayerPrefs& prefs) : Behaviour("PlayerStatsManager"), prefs_(prefs) {}

    // Each stores the last value and, when it beats the best strictly, the best.
    void SaveScore(int score);
    void SaveKills(int kills);
    void SaveSurvivalTime(std::int64_t ticks);
    void SaveTopOneTime(std::int64_t ticks);

    [[nodiscard]] int LoadBestScore() const;
    [[nodiscard]] int LoadBestKills() const;
    [[nodiscard]] std::int64_t LoadBestSurvivalTime() const;
    [[nodiscard]] std::int64_t LoadBestTopOneTime() const;
    [[nodiscard]] int LoadLastScore() const;
    [[nodiscard]] int LoadLastKills() const;
    [[nodiscard]] std::int64_t LoadLastSurvivalTime() const;
    [[nodiscard]] std::int64_t LoadLastTopOneTime() const;

private:
    void SaveBest(const IntPref& last, const IntPref& best, int value);
    void SaveBest(const TextPref& last, const TextPref& best, std::int64_t ticks);
    [[nodiscard]] std::int64_t LoadTicks(const TextPref& key) const;

    engine::PlayerPrefs& prefs_;
};

// A tick count as "hh:mm:ss" from its hours (wrapping at 24), minutes and seconds.
[[nodiscard]] std::string FormatStatsTime(std::int64_t ticks);
