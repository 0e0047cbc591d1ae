// The placeholders of the advertising as the window game shows them: each is drawn with its close
// button and only texts of the string table, the video pays once when closed, going back closes the
// interstitial and the banner but not the video. Set QUILLORN_UI_SHOTS to keep their pictures.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/FirstIn.h"
#include "game/Game.h"
#include "publisher/SDKManager.h"
#include "render/ArenaRenderer.h"
#include "render/SdlHandles.h"
#include "render/View.h"
#include "render/ui/ScreenRenderer.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct AdPanelsTest : testing::Test {
    AdPanelsTest() { SDKManager::Instance().networkReachable = [] { return true; }; }

    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * game.options.framesPerSecond + 0.5f); i < n; ++i) game.Frame();
    }
    [[nodiscard]] std::string Current() const {
        const Screen* s = game.screenStack.Current();
        return s != nullptr ? s->Name() : "none";
    }
    // A few drawn frames (the layers ease in); the names of the buttons drawn in the last.
    std::set<std::string> Draw(const std::string& shot) {
        render::View view;
        view.width = kWidth;
        view.height = kHeight;
        for (int i = 0; i < 6; ++i) {
            floor.DrawFloor(renderer.get(), view);
            screens.Draw(game, kWidth, kHeight, 1.0f / 20, nullptr);
        }
        if (const char* dir = std::getenv("QUILLORN_UI_SHOTS"); dir != nullptr && *dir != 0) {
            std::filesystem::create_directories(dir);
            IMG_SavePNG(surface.get(), (std::filesystem::path(dir) / (shot + ".png")).string().c_str());
        }
        std::set<std::string> names;
        for (const render::ui::DrawnButton& b : screens.Buttons()) names.insert(b.name);
        return names;
    }

    Game game{GameOptions{.adPanels = true}};
    render::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)};
    render::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
    render::ArenaRenderer floor;
    render::ui::ScreenRenderer screens{renderer.get()};
};

TEST_F(AdPanelsTest, EachPlaceholderIsDrawnWithItsCloseAndTheVideoPaysOnceWhenClosed) {
    // The boot's banner (asked for at 0, 2 and 4 s) is up over the home screen; it closes.
    Seconds(2 * FirstIn::kBannerRepeatSeconds + 0.5f);
    ASSERT_EQ(Current(), "ad.banner");
    EXPECT_TRUE(game.screenStack.Press("ad.banner.close"));
    ASSERT_EQ(Current(), "home");
    std::vector<std::string> unlisted;
    screens.AuditTexts(&unlisted);

    // The banner is a strip over the home screen; its close and the menu's buttons can be pressed.
    CallHook(game.services.ads.ShowBanner, "0");
    const std::set<std::string> withBanner = Draw("adBanner");
    EXPECT_TRUE(withBanner.contains("ad.banner.close"));
    EXPECT_TRUE(withBanner.contains("home.classic"));
    EXPECT_TRUE(game.screenStack.Press("ad.banner.close"));
    game.Frame();
    EXPECT_FALSE(game.screenStack.Find("ad.banner")->IsUp());

    // The interstitial stands alone a real second after it is asked for; going back closes it.
    CallHook(game.services.ads.ShowInterstitial);
    Seconds(1.2f);
    ASSERT_EQ(Current(), "ad.inters");
    EXPECT_EQ(Draw("adInters"), std::set<std::string>{"ad.inters.close"});
    EXPECT_EQ(game.screenStack.Back(), BackResult::Closed);
    EXPECT_EQ(Current(), "home");

    // The video: going back does not skip it, its close pays once.
    int paid = 0;
    CallHook(game.services.ads.ShowReward, [&] { ++paid; });
    ASSERT_EQ(Current(), "ad.video");
    EXPECT_EQ(Draw("adVideo"), std::set<std::string>{"ad.video.close"});
    EXPECT_EQ(game.screenStack.Back(), BackResult::None);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(game.screenStack.Press("ad.video.close"));
    EXPECT_FALSE(game.screenStack.Press("ad.video.close"));
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Current(), "home");
    EXPECT_TRUE(unlisted.empty()) << "a text not in the string table: " << unlisted.front();
}

} // namespace
