#pragma once
// Numbers written and read as text, the same in every build of the game. The standard library of
// the browser build has no floating-point std::from_chars or std::to_chars; these keep their rules
// there too.
#include <string>
#include <string_view>

namespace engine {

// Reads all of `text` as a decimal number by std::from_chars's rules (no leading '+', space or
// "0x"; "inf" and "nan" are numbers); false, with `out` untouched, when any of it is not.
[[nodiscard]] bool ParseDouble(std::string_view text, double& out);

// The shortest text that reads back as exactly `value`, as std::to_chars writes it.
[[nodiscard]] std::string ShortestText(float value);

} // namespace engine
