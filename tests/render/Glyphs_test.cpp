// Every text of every string table draws with real glyphs: no character falls back to the
// toolkit's box in any of the four sizes, whatever its script, and right-to-left texts are drawn
// in visual order with Arabic joined.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "core/Assets.h"
#include "render/ui/UiFonts.h"
#include "render/ui/UiText.h"

namespace {

using render::ui::FontSize;

// The characters of `texts` that some size of a freshly built atlas has no glyph for.
std::vector<std::string> MissingGlyphs(const std::vector<std::string>& texts) {
    render::ui::UiFonts fonts;
    ImFontAtlas atlas;
    std::vector<std::string> shown;
    for (const std::string& text : texts) {
        shown.push_back(render::ui::VisualOrder(text));
        fonts.Require(shown.back());
    }
    fonts.Build(atlas, 720);
    std::vector<std::string> missing;
    for (const std::string& text : shown) {
        for (const render::ui::TextRun& run : render::ui::SplitEmoji(text)) {
            if (run.emoji) continue;  // pictures, not glyphs
            for (std::size_t at = 0; at < run.text.size();) {
                const char32_t c = render::ui::DecodeUtf8(run.text, at);
                if (c < 0x20 || c == 0xFE0F || c == 0x200D) continue;
                for (int size = 0; size < static_cast<int>(FontSize::Count); ++size) {
                    const ImFont* font = fonts.Get(static_cast<FontSize>(size));
                    if (c > 0xFFFF || font->FindGlyphNoFallback(static_cast<ImWchar>(c)) == nullptr) {
                        missing.push_back("U+" + std::to_string(static_cast<unsigned>(c)) + " in \"" + text +
                                          "\" at size " + std::to_string(size));
                        break;
                    }
                }
            }
        }
    }
    return missing;
}

std::filesystem::path StringsFolder() { return AssetsDir() / "strings"; }

} // namespace

TEST(Glyphs, EveryTextOfEveryTableHasItsGlyphs) {
    int tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(StringsFolder())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json table = nlohmann::json::parse(in);
        std::vector<std::string> texts;
        for (const auto& [key, text] : table.items()) texts.push_back(text.get<std::string>());
        const std::vector<std::string> missing = MissingGlyphs(texts);
        EXPECT_TRUE(missing.empty()) << entry.path().filename() << ": " << missing.size() << " missing, first "
                                     << (missing.empty() ? "" : missing.front());
        ++tables;
    }
    EXPECT_GE(tables, 1);
}

TEST(Glyphs, EveryScriptTheGameSpeaksDraws) {
    // A line in each script, as the tables have them.
    const std::map<std::string, std::vector<std::string>> samples = {
        {"latin", {"Jouer à nouveau", "Čeština, Română, Tiếng Việt", "Türkçe: Yeniden oyna"}},
        {"cyrillic", {"Играть снова", "Українська"}},
        {"greek", {"Παίξε ξανά"}},
        {"chinese", {"再玩一次", "繁體中文，設定。"}},
        {"japanese", {"もう一度プレイ", "設定、音楽。"}},
        {"korean", {"다시 하기", "한국어"}},
        {"thai", {"เล่นอีกครั้ง", "ไทย"}},
        {"arabic", {"العب مرة أخرى", "العربية 100 %"}},
    };
    for (const auto& [script, texts] : samples) {
        const std::vector<std::string> missing = MissingGlyphs(texts);
        EXPECT_TRUE(missing.empty()) << script << ": " << (missing.empty() ? "" : missing.front());
    }
    // A script no font of the game has is counted, not drawn as a box unseen.
    EXPECT_EQ(MissingGlyphs({"\u10D0\u10D1"}).size(), 2u) << "Georgian";
}

TEST(Glyphs, ArabicIsDrawnRightToLeftAndJoined) {
    // "عرب": ain, reh, beh. Shown from the left: beh alone (reh never joins the letter after it),
    // reh in its final form, ain in its initial form.
    EXPECT_EQ(render::ui::VisualOrder("\u0639\u0631\u0628"), "\uFE8F\uFEAE\uFECB");
    // Digits keep their order inside a right-to-left line.
    const std::string shown = render::ui::VisualOrder("\u0639\u0631\u0628 100");
    EXPECT_NE(shown.find("100"), std::string::npos);
    EXPECT_EQ(render::ui::VisualOrder("Play again"), "Play again");
    EXPECT_FALSE(render::ui::HasRightToLeft("再玩一次"));
}
