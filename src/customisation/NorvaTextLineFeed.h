#pragma once
// A text whose table entry writes its line breaks as the two characters backslash and n: when the
// text is first shown, every such pair becomes a real line break. Later shows leave it as it is.
#include <string>
#include <string_view>

class NorvaTextLineFeed {
public:
    std::string myText;

    // The first time only: replaces each backslash-n pair in `myText` by a line break.
    void OnEnable();
    [[nodiscard]] static std::string WithLineBreaks(std::string_view text);

private:
    bool done_ = false;
};
