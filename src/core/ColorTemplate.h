#pragma once
// An ordered list of colours that repeats along a snake's body.
#include <string>
#include <vector>

struct Color {
    float r = 1, g = 1, b = 1, a = 1;  // each channel 0..1
    bool operator==(const Color&) const = default;

    [[nodiscard]] static constexpr Color White(float alpha = 1) { return {1, 1, 1, alpha}; }
};

struct ColorTemplate {
    std::string name;
    std::vector<Color> colors;
};
