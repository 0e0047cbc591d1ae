#include "render/ui/UiFonts.h"

#include <imgui_freetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Assets.h"
#include "render/ui/UiText.h"

namespace render::ui {
namespace {

constexpr const char* kDisplayFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kThaiFont = "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf";

// What the display font brings to the text sizes: Latin with its extensions, Greek, Cyrillic,
// punctuation, currency, arrows and the geometric shapes bot names use.
constexpr ImWchar kDisplayRanges[] = {
    0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x1E00, 0x1EFF, 0x2000, 0x206F,
    0x20A0, 0x20BF, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0,
};
// The large sizes (headings, numbers) carry less, or their atlas would dwarf everything else.
constexpr ImWchar kBigRanges[] = {0x0020, 0x017F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F, 0};
constexpr ImWchar kTitleRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0};

[[nodiscard]] bool InRanges(const ImWchar* ranges, ImWchar c) {
    for (int i = 0; ranges[i] != 0; i += 2)
        if (c >= ranges[i] && c <= ranges[i + 1]) return true;
    return false;
}

// The whole file, or nothing when it cannot be read.
std::vector<unsigned char> ReadFile(const char* path) {
    // Sized up front: one allocation, none freed and left behind in the heap.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamsize size = in.tellg();
    if (size <= 0) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

// The display font also has the Arabic letters and their joined presentation forms.
[[nodiscard]] bool DisplayFontHas(ImWchar c) {
    return InRanges(kDisplayRanges, c) || (c >= 0x0600 && c <= 0x06FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC);
}

constexpr float kThaiScale = 1.3f;

[[nodiscard]] bool IsThai(ImWchar c) { return c >= 0x0E00 && c <= 0x0E7F; }

// One font, read once, merged into a size: the characters it brings, as a range list kept for
// the build. The atlas borrows the font's bytes.
void Merge(ImFontAtlas& atlas, const FontFile& font, float pixels, ImVector<ImWchar>& ranges) {
    if (ranges.empty() || font.empty()) return;
    ranges.push_back(0);
    ImFontConfig merge;
    merge.MergeMode = true;
    merge.PixelSnapH = true;
    // Handed over as the atlas's own, or it would copy the whole file for each size; taken back
    // in Build before anything could free it.
    merge.FontDataOwnedByAtlas = true;
    atlas.AddFontFromMemoryTTF(font.data(), static_cast<int>(font.size()), pixels, &merge, ranges.Data);
}

} // namespace

FontFile::FontFile(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* at = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                bytes_ = static_cast<unsigned char*>(at);
                size_ = static_cast<std::size_t>(st.st_size);
                mapped_ = true;
            }
        }
        close(fd);
    }
    if (mapped_) return;
    read_ = ReadFile(path);
    bytes_ = read_.data();
    size_ = read_.size();
}

FontFile::~FontFile() { Release(); }

FontFile::FontFile(FontFile&& other) noexcept { *this = std::move(other); }

FontFile& FontFile::operator=(FontFile&& other) noexcept {
    if (this == &other) return *this;
    Release();
    read_ = std::move(other.read_);
    bytes_ = other.mapped_ ? other.bytes_ : read_.data();
    size_ = other.size_;
    mapped_ = other.mapped_;
    other.bytes_ = nullptr;
    other.size_ = 0;
    other.mapped_ = false;
    return *this;
}

void FontFile::Release() {
    if (mapped_) munmap(bytes_, size_);
    read_.clear();
    bytes_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

std::array<float, static_cast<int>(FontSize::Count)> UiFonts::SizesFor(float height) {
    const float h = std::max(height, 1.0f);
    return {
        std::max(kMinPixels, std::round(h * kSmallShare)),
        std::max(kMinPixels, std::round(h * kBodyShare)),
        std::max(kMinPixels + 4, std::round(h * 0.05f)),
        std::max(kMinPixels + 10, std::round(h * 0.085f)),
    };
}

bool UiFonts::NeedsBuild(float height) {
    if (dirty_) return true;
    if (SizesFor(height) == SizesFor(builtFor_)) {
        resizeFrames_ = 0;
        return false;
    }
    // While a window is being dragged to a new size, wait until it stays put.
    if (height != pendingHeight_) {
        pendingHeight_ = height;
        resizeFrames_ = 0;
    }
    return ++resizeFrames_ >= kSettleFrames;
}

void UiFonts::Require(std::string_view utf8) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        const char32_t c = DecodeUtf8(utf8, at);
        if (c < 0x80 || c > 0xFFFF) continue;  // ASCII is always there; emoji are pictures
        const auto w = static_cast<ImWchar>(c);
        if (InRanges(kTitleRanges, w) || tried_.contains(w)) continue;
        tried_.insert(w);
        extra_.insert(w);
        dirty_ = true;
    }
}

void UiFonts::Build(ImFontAtlas& atlas, float height) {
    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    pixels_ = SizesFor(height);

    // Checked once: a font found missing is not looked for again at each rebuild. Each file found
    // is read once and shared by every size and every rebuild: the atlas only borrows it.
    if (!checked_) {
        haveDisplay_ = OptionalFileReady(kDisplayFont, "the screen font",
                                         "the toolkit's own font is used (install fonts-dejavu-core)");
        haveChinese_ = OptionalFileReady(kChineseFont, "the Chinese, Japanese and Korean screen font",
                                         "Chinese, Japanese and Korean text is not shown (install fonts-wqy-microhei)");
        haveThai_ = OptionalFileReady(kThaiFont, "the Thai screen font",
                                      "Thai text is not shown (install fonts-tlwg-loma-ttf)");
        if (haveDisplay_) display_ = FontFile(kDisplayFont);
        if (haveChinese_) chinese_ = FontFile(kChineseFont);
        if (haveThai_) thai_ = FontFile(kThaiFont);
        haveDisplay_ = !display_.empty();
        haveChinese_ = !chinese_.empty();
        haveThai_ = !thai_.empty();
        checked_ = true;
    }
    for (int i = 0; i < static_cast<int>(FontSize::Count); ++i) {
        ImFontConfig display;
        display.SizePixels = pixels_[i];
        display.FontDataOwnedByAtlas = true;  // as in Merge: not copied, taken back below
        const ImWchar* ranges = i == static_cast<int>(FontSize::Title) ? kTitleRanges
                                : i == static_cast<int>(FontSize::Big)  ? kBigRanges
                                                                        : kDisplayRanges;
        if (haveDisplay_) {
            fonts_[i] = atlas.AddFontFromMemoryTTF(display_.data(), static_cast<int>(display_.size()), pixels_[i],
                                                   &display, ranges);
        } else {
            fonts_[i] = atlas.AddFontDefault(&display);
        }
        // The characters asked for that this size lacks, each from the font that has it.
        Ranges& merged = mergedRanges_[i];
        for (ImVector<ImWchar>* list : {&merged.display, &merged.thai, &merged.chinese}) list->clear();
        for (const ImWchar c : extra_) {
            if (InRanges(ranges, c)) continue;
            ImVector<ImWchar>& into = DisplayFontHas(c) ? merged.display : IsThai(c) ? merged.thai : merged.chinese;
            into.push_back(c);
            into.push_back(c);
        }
        Merge(atlas, display_, pixels_[i], merged.display);
        // Loma's letters are small for their size: drawn larger, they match the Latin ones.
        Merge(atlas, thai_, pixels_[i] * kThaiScale, merged.thai);
        Merge(atlas, chinese_, pixels_[i], merged.chinese);
    }
    // The atlas copies a font it does not own at every size (four copies of the 5 MB Chinese
    // font): given the files as its own, it copies nothing; taken back here, it never frees them.
    for (ImFontConfig& config : atlas.ConfigData) {
        if (display_.Holds(config.FontData) || chinese_.Holds(config.FontData) || thai_.Holds(config.FontData))
            config.FontDataOwnedByAtlas = false;
    }
    atlas.Build();
    builtFor_ = height;
    pendingHeight_ = height;
    resizeFrames_ = 0;
    dirty_ = false;
}

} // namespace render::ui
