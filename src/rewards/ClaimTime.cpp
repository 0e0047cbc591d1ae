/*
 * Converts claim moments, held as ticks from 1970, to and from the store's marked decimal, and
 * shifts them onto the local clock.
 */
#include "rewards/ClaimTime.h"

#include <charconv>
#include <ctime>

namespace {

constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kKindBits = std::uint64_t{3} << 62;

} // namespace

std::string ClaimTimeText(DateTime moment) {
    const auto ticks = static_cast<std::uint64_t>(moment.time_since_epoch().count() + kTicksTo1970);
    return std::to_string(static_cast<std::int64_t>(ticks | kLocalBit));
}

std::optional<DateTime> ParseClaimTime(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // Clearing both bits gives the same moment whether or not the text carries the local mark.
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & ~kKindBits);
    return DateTime(Ticks(ticks - kTicksTo1970));
}

Ticks LocalTicks(DateTime moment) {
    const std::time_t seconds = static_cast<std::time_t>(moment.time_since_epoch().count() / kTicksPerSecond);
    std::tm local{};
    long offset = 0;
    // The offset is the one in force at `moment`, 7200 seconds at UTC+2, and stays 0 if the
    // conversion fails.
    if (localtime_r(&seconds, &local) != nullptr) offset = local.tm_gmtoff;
    return moment.time_since_epoch() + Ticks(static_cast<std::int64_t>(offset) * kTicksPerSecond);
}
