/*
 * Presses the share and rate buttons in the home screen's drawer and checks what reaches the
 * clipboard, the toast and the publisher services, then loads broken and shipped link files. The
 * clipboard depends on SDL's video subsystem: the first test starts it for its own duration, and
 * the next requires it to be down. The score in the shared text comes from the stored preferences,
 * the address from the links file.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "core/PrefKeys.h"
#include "core/Assets.h"
#include "publisher/PublisherServices.h"
#include "render/ScreensFixture.h"

namespace {

const std::string kStorePage = "https://quillorn.example/store";  // assets/links.json

struct SharingTest : ScreensTest {
    // Searches all the drawn screens, because the toast is drawn without becoming the current one.
    [[nodiscard]] bool Drawn(std::string_view name) const {
        const std::vector<const Screen*> drawn = stack.Drawn();
        return std::any_of(drawn.begin(), drawn.end(), [&](const Screen* s) { return s->Name() == name; });
    }
    // Safe to bind here, as the base fixture and its game are constructed before this member.
    PublisherServices& publisher = game.Publisher();
};

// SDL's dummy video driver, as the tests run, keeps a clipboard of its own.
struct Video {
    // SDL counts subsystem starts, so only a successful one may be matched by a quit. The result
    // is kept for the destructor and for the test to assert on.
    Video() { ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
    ~Video() {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok = false;
};

TEST_F(SharingTest, SharingTheScorePutsItOnTheClipboardAndTheToastSaysSoWithoutTakingTheMenu) {
    Video video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    game.prefs.Set(kLastScore, 1234);
    ReachHome();
    OpenDrawer();
    Press("home.share");
    const std::string expected = "My last score was 1234 can you beat my score? \n " + kStorePage;
    char* clipboard = SDL_GetClipboardText();
    EXPECT_EQ(std::string(clipboard), expected);
    // SDL hands over a buffer the caller must release with SDL_free; the comparison above made its
    // own copy.
    SDL_free(clipboard);
    EXPECT_EQ(publisher.share.Title(), "Got new score!");
    EXPECT_EQ(publisher.share.ShareCount(), 1u);

    EXPECT_TRUE(Drawn("toast"));
    EXPECT_EQ(publisher.share.CurrentToast().key, "toast.shared");
    EXPECT_EQ(game.strings.Get("toast.shared"), "Score copied: paste it anywhere to share");
    // The menu stays the screen in front: it is pressed and goes back under the toast.
    EXPECT_EQ(Current(), "home");
    // Still up after one second and gone after three in all, which leaves the exact duration free
    // between those bounds.
    Seconds(1);
    EXPECT_TRUE(Drawn("toast"));
    Seconds(2);
    EXPECT_FALSE(Drawn("toast")) << "up for a moment only";
    Press("home.classic");
    EXPECT_FALSE(Drawn("toast"));
}

TEST_F(SharingTest, WithoutAClipboardTheTextIsKeptAndTheToastSaysItWasNotCopied) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a game without a window has no clipboard";
    ReachHome();
    OpenDrawer();
    Press("home.share");
    // No score was stored in this test, so the text says 0.
    EXPECT_EQ(publisher.share.LastShared(), "My last score was 0 can you beat my score? \n " + kStorePage);
    EXPECT_TRUE(Drawn("toast"));
    EXPECT_EQ(publisher.share.CurrentToast().key, "toast.notShared");
}

TEST_F(SharingTest, TheRateButtonAndTheReviewOpenTheGamesPagesAndATestOnlyLogsThem) {
    std::vector<std::string> log;
    // The sink receives a view, so each line is copied into the list.
    game.logger.SetSink([&](std::string_view line) { log.emplace_back(line); });
    game.logger.enabled = true;
    ReachHome();
    game.logger.enabled = true;  // the boot turns the diagnostic lines off
    OpenDrawer();
    Press("home.rate");
    EXPECT_EQ(publisher.rate.LastOpened(), "https://quillorn.example/");
    // The review opens the store page, while the button opened the site's root, so the last
    // address tells the two apart.
    gm.OnGiveReview();
    EXPECT_EQ(publisher.rate.LastOpened(), kStorePage);
    EXPECT_EQ(publisher.rate.OpenedCount(), 2u);
    // Counts whole lines equal to this text; the rate button's line names another address and does
    // not match.
    EXPECT_EQ(std::count(log.begin(), log.end(), "link: " + kStorePage), 1);
}

TEST(GameLinksTest, BrokenLinksAreSaidInOneLineNamingTheFileAndTheKey) {
    struct Case {
        const char* name;
        const char* content;
        const char* says;
    };
    // Some rows break more than one key, so the expected text names just the one that must appear
    // in the message.
    const Case cases[] = {
        {"not JSON", "{\"androidAppStoreUrl\": ", "links.json"},
        {"a link missing", R"({"androidAppStoreUrl": "https://a.example/"})", "\"androidNewAppLink\" must be a web link"},
        {"not a web link", R"({"androidAppStoreUrl": "file:///etc/passwd", "androidNewAppLink": "https://a.example/"})",
         "\"androidAppStoreUrl\" must be a web link"},
        {"not text", R"({"androidAppStoreUrl": 5, "androidNewAppLink": "https://a.example/"})", "\"androidAppStoreUrl\""},
        {"the other game's link missing", R"({"androidAppStoreUrl": "https://a.example/", "androidNewAppLink": "https://a.example/"})",
         "\"zombieGameLink\" must be a web link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path file = dir.path / "links.json";
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the load reads it.
        std::ofstream(file) << c.content;
        std::string error;
        EXPECT_FALSE(GameLinks::Load(file, error).has_value());
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    std::string error;
    // The shipped file must load too, and its store link must equal kStorePage: change both
    // together.
    const auto shipped = GameLinks::Load(AssetsDir() / "links.json", error);
    ASSERT_TRUE(shipped.has_value()) << error;
    EXPECT_EQ(shipped->androidAppStoreUrl, kStorePage);
    EXPECT_TRUE(shipped->zombieGameLink.starts_with("https://quillorn.example/")) << shipped->zombieGameLink;
}

} // namespace
