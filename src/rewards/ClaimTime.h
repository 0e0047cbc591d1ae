#pragma once
// The moment of a daily claim as the store keeps it: a signed 64-bit decimal, the 100 ns ticks from
// 0001-01-01 00:00 UTC with the top bit set to mark a local time (so the number is negative). Read
// back, the top two bits are masked off, the rest taken as UTC ticks and shown in local time.
#include <optional>
#include <string>
#include <string_view>

#include "core/GameClock.h"

// Ticks from 0001-01-01 to 1970-01-01.
inline constexpr std::int64_t kTicksTo1970 = 621'355'968'000'000'000;

// The stored text of `moment`.
[[nodiscard]] std::string ClaimTimeText(DateTime moment);
// The moment a stored text names, or nothing for a text that is not a whole decimal number.
[[nodiscard]] std::optional<DateTime> ParseClaimTime(std::string_view text);
// `moment` on the local wall clock, as ticks on the same scale: spans between two local readings
// are what a player's watch shows (a change of summer time included).
[[nodiscard]] Ticks LocalTicks(DateTime moment);
