#pragma once
// The display fonts of the screens: DejaVu Sans Bold for Latin, Greek, Cyrillic and Arabic, with
// the Chinese, Japanese and Korean characters the texts use merged in from WenQuanYi Micro Hei and
// the Thai ones from Loma, in four sizes taken from the window's height (body text 3 % of it,
// never below 14 px).
//
// The atlas holds only the characters asked for beyond the common ones (a full CJK range would
// make a huge texture): Require() notes the characters of each text drawn, and one missing from
// the atlas makes the next frame rebuild it. A character that no font has is asked for once only.
#include <imgui.h>

#include <array>
#include <cstddef>
#include <set>
#include <string_view>
#include <vector>

namespace render::ui {

enum class FontSize { Small, Body, Big, Title, Count };

// A font file's bytes: mapped from the file, so that only the parts the font builder reads take
// memory, and that memory stays the file's (the system can drop it and read it again); read whole
// where the file cannot be mapped. Empty when the file cannot be read.
class FontFile {
public:
    FontFile() = default;
    explicit FontFile(const char* path);
    ~FontFile();
    FontFile(FontFile&& other) noexcept;
    FontFile& operator=(FontFile&& other) noexcept;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] std::size_t size() const { return size_; }
    // Only ever read; not const because the toolkit's font calls take plain pointers.
    [[nodiscard]] unsigned char* data() const { return bytes_; }
    [[nodiscard]] bool Holds(const void* p) const {
        const auto* b = static_cast<const unsigned char*>(p);
        return size_ != 0 && b >= bytes_ && b < bytes_ + size_;
    }

private:
    void Release();
    unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    std::vector<unsigned char> read_;
};

class UiFonts {
public:
    static constexpr float kSmallShare = 0.022f;
    static constexpr float kBodyShare = 0.03f;
    static constexpr float kMinPixels = 14;
    static constexpr int kSettleFrames = 3;

    // The pixel size of each font for a window `height` pixels tall.
    [[nodiscard]] static std::array<float, static_cast<int>(FontSize::Count)> SizesFor(float height);

    // Whether the atlas must be built (again) before drawing in a window `height` tall: at once for
    // new characters, after kSettleFrames calls at one new height for a new window size.
    [[nodiscard]] bool NeedsBuild(float height);
    // Rebuilds `atlas` for a window `height` tall. A missing or unreadable font file is reported
    // once: the display font is replaced by the toolkit's own, the Chinese one left out.
    void Build(ImFontAtlas& atlas, float height);

    // Notes the characters of `utf8`; those missing from the atlas come with the next build.
    void Require(std::string_view utf8);

    [[nodiscard]] ImFont* Get(FontSize size) const { return fonts_[static_cast<int>(size)]; }
    [[nodiscard]] float Pixels(FontSize size) const { return pixels_[static_cast<int>(size)]; }

private:
    std::array<ImFont*, static_cast<int>(FontSize::Count)> fonts_{};
    std::array<float, static_cast<int>(FontSize::Count)> pixels_{};
    float builtFor_ = 0;
    float pendingHeight_ = 0;
    int resizeFrames_ = 0;
    bool dirty_ = true;
    bool checked_ = false;  // whether the font files were looked for
    bool haveDisplay_ = false, haveChinese_ = false, haveThai_ = false;
    std::set<ImWchar> extra_;  // characters asked for beyond the display font's ranges
    std::set<ImWchar> tried_;  // asked for already, whether or not a font had them
    // Per size, the characters merged from each font; kept alive: the atlas reads them when building.
    struct Ranges {
        ImVector<ImWchar> display, thai, chinese;
    };
    std::array<Ranges, static_cast<int>(FontSize::Count)> mergedRanges_;
    // The font files, opened once; the atlas borrows them for every size and reads them only while
    // it builds.
    FontFile display_, chinese_, thai_;
};

} // namespace render::ui
