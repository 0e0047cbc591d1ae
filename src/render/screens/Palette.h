/*
 * Packs the screens' shared colours into ImU32 constants and makes variants of them: one helper
 * scales a colour's alpha, the other converts a float Color.
 */
#pragma once
// The screens' shared colours.
#include <algorithm>

#include <imgui.h>

#include "core/ColorTemplate.h"

namespace render::screens {

inline constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
inline constexpr ImU32 kSoft = IM_COL32(190, 206, 255, 255);
inline constexpr ImU32 kGold = IM_COL32(255, 206, 64, 255);
inline constexpr ImU32 kLoss = IM_COL32(255, 120, 130, 255);
inline constexpr ImU32 kPanelLine = IM_COL32(120, 160, 255, 40);

[[nodiscard]] inline ImU32 WithAlpha(ImU32 color, float alpha) {
    // Scales the alpha already there: 200 at 0.5 becomes 100. The clamp keeps it within eight
    // bits.
    const auto a = static_cast<unsigned>(((color >> IM_COL32_A_SHIFT) & 0xFF) * std::clamp(alpha, 0.0f, 1.0f));
    return (color & ~IM_COL32_A_MASK) | (a << IM_COL32_A_SHIFT);
}

[[nodiscard]] inline ImU32 ToImColor(const Color& c) {
    // Adding 0.5 rounds to nearest, so 0.5 gives 128; c.a is ignored.
    const auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), 255);
}

} // namespace render::screens
