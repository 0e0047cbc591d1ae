#pragma once
// The game service's identifiers of the game's achievements and leaderboards.
#include <array>
#include <string_view>

struct GPGSID {
    static constexpr std::string_view achievement_first_kill = "achievement.first_kill";
    static constexpr std::string_view achievement_five_kill = "achievement.five_kills";
    static constexpr std::string_view achievement_ten_kills = "achievement.ten_kills";
    static constexpr std::string_view achievement_hundred_kills = "achievement.hundred_kills";
    static constexpr std::string_view achievement_edit_snake = "achievement.edit_snake";
    static constexpr std::string_view achievement_social_media_share = "achievement.share";
    static constexpr std::string_view achievement_get_200_points = "achievement.points_200";
    static constexpr std::string_view achievement_get_100000_points = "achievement.points_100000";
    static constexpr std::string_view achievement_play_second_time = "achievement.play_again";
    static constexpr std::string_view leaderboard_high_score = "leaderboard.high_score";
    static constexpr std::string_view leaderboard_duel_mode_leaderboard = "leaderboard.duel";

    // The achievements in the order of the pro masks they unlock ("pro0" … "pro8"), which is the
    // order the service lists them in.
    static constexpr std::array<std::string_view, 9> achievementsInProMaskOrder = {
        achievement_first_kill,         achievement_five_kill,         achievement_ten_kills,
        achievement_hundred_kills,      achievement_edit_snake,        achievement_social_media_share,
        achievement_get_200_points,     achievement_get_100000_points, achievement_play_second_time};
};
