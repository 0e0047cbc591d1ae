#pragma once
// Lengths of UTF-8 texts counted in code points, and cutting them without splitting one.
#include <cstddef>
#include <string_view>

namespace engine {

// The longest name a player can have, in code points: a stored name longer than this is cut when
// the preferences load, and a name field stops taking characters there. Long enough for any real
// name in any script, short enough to fit the scoreboard and a name tag.
inline constexpr std::size_t kNameMaxCodePoints = 24;

// The number of code points in `text`. Every byte that is not a continuation byte (10xxxxxx) starts
// one, so a malformed text still gets a length and a stray continuation byte counts with the code
// point before it.
[[nodiscard]] std::size_t CountCodePoints(std::string_view text);

// The longest beginning of `text` with at most `maxCodePoints` code points; never ends inside one.
[[nodiscard]] std::string_view CutToCodePoints(std::string_view text, std::size_t maxCodePoints);

} // namespace engine
