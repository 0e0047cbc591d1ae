// The snake's looks through a fresh game: the preview on the home screen, the skins and their
// transparency on the customisation screen, the colour rings, and what the next match wears.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "customisation/ColorSelectionManager.h"
#include "customisation/LooknFeelDisplay.h"
#include "customisation/MaskGUIScript.h"
#include "customisation/SkinManager.h"
#include "engine/Bilinear.h"
#include "render/ScreensFixture.h"

namespace {

// The base ScreensTest is built first, so the game and its scene exist by the time these
// references are bound. Each Find result is dereferenced on the spot, which means the scene must
// already hold all four objects when a test starts.
struct LooksTest : ScreensTest {
    LooknFeelDisplay& preview = *game.scene.Find<LooknFeelDisplay>();
    SkinManager& catalogue = *game.scene.Find<SkinManager>();
    MaskGUIScript& skins = *game.scene.Find<MaskGUIScript>();
    ColorSelectionManager& rings = *game.scene.Find<ColorSelectionManager>();

    // ASSERT_EQ leaves only the function it stands in, and that function has to return void. A
    // wrong screen therefore ends this helper and is reported, but the calling test carries on
    // with its next line.
    void OpenSkins() {
        ReachHome();
        Press("home.skins");
        ASSERT_EQ(Current(), "skins");
    }
    void OpenRings() {
        OpenSkins();
        Press("skins.rings");
        Frames(1);
        ASSERT_EQ(Current(), "rings");
    }
    // Colours are copied out in ball order, so comparing against a whole vector checks the number
    // of balls as well as their colours.
    [[nodiscard]] std::vector<Color> BallColors() const {
        std::vector<Color> out;
        for (const PreviewImage& ball : preview.colorRenderers) out.push_back(ball.color);
        return out;
    }
    // With no player snake on the board the answer is an empty list, so a comparison with a skin's
    // colours fails cleanly instead of reaching through a null pointer.
    [[nodiscard]] std::vector<Color> PlayerColors() const {
        return spawner.playerSnake ? spawner.playerSnake->colorTemplate->colors : std::vector<Color>{};
    }
};

// Takes the colour by value, so a catalogue colour passed in keeps its own alpha.
Color WithA(Color c, float a) {
    c.a = a;
    return c;
}

TEST_F(LooksTest, AFreshInstallShowsSixBallsOfTheDefaultColourWithEyesAndPlaysInIt) {
    ReachHome();
    EXPECT_EQ(preview.selectedColorTemplate->colors, std::vector<Color>{catalogue.defaultSkinColor});
    EXPECT_EQ(BallColors(), std::vector<Color>(6, catalogue.defaultSkinColor));
    EXPECT_EQ(preview.maskRenderer.color, catalogue.defaultSkinColor) << "no mask: the head wears colour 0";
    EXPECT_TRUE(preview.eyes);
    EXPECT_FALSE(preview.smiley.active);
    EXPECT_FALSE(preview.maskPicture);
    EXPECT_FALSE(preview.hatRenderer.active) << "no duel won yet";
    // The value and the key are checked separately: -1 is the number for no mask, while HasKey
    // shows that it was really written. The skin index, in contrast, stays unwritten until a skin
    // is chosen.
    EXPECT_EQ(game.prefs.Get(kPlayerMask), -1);
    EXPECT_TRUE(game.prefs.HasKey(kPlayerMask)) << "the preview's first start writes no mask";
    EXPECT_FALSE(game.prefs.HasKey(kSkinIndex));

    Press("home.classic");
    EXPECT_EQ(PlayerColors(), std::vector<Color>{catalogue.defaultSkinColor}) << "the snake wears the one colour";
}

TEST_F(LooksTest, ASkinRepeatsItsColoursAlongThePreviewAndIsHighlightedAndSaved) {
    OpenSkins();
    ASSERT_EQ(skins.skins.size(), catalogue.availableColorTemplate.size() - 1) << "all but the last are offered";
    for (const Skin& s : skins.skins) EXPECT_EQ(s.img, Skin::kUnselected) << "nothing is highlighted at first";
    // Skin 0 has two colours, skin 1 three.
    struct Case {
        int index;
        std::vector<int> pattern;
    };
    // Ball k wears colour k modulo the number of colours: with three colours ball 4 gets 4 % 3 =
    // 1, with two colours ball 5 gets 5 % 2 = 1. The cases run one after another on the same
    // screen, so each press must also take the highlight from the entry before.
    for (const Case& c : {Case{0, {0, 1, 0, 1, 0, 1}}, Case{1, {0, 1, 2, 0, 1, 2}}, Case{3, {0, 1, 0, 1, 0, 1}}}) {
        SCOPED_TRACE(c.index);
        const auto& colors = catalogue.availableColorTemplate[static_cast<std::size_t>(c.index)]->colors;
        // This has to stop the test on a mismatch, since the patterns index straight into colors:
        // skin 1's pattern reaches index 2 and needs three entries.
        ASSERT_EQ(colors.size(), c.index == 1 ? 3u : 2u);
        Press("skins.item." + std::to_string(c.index));
        for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(preview.colorRenderers[k].color, colors[static_cast<std::size_t>(c.pattern[k])]) << k;
        EXPECT_EQ(preview.smiley.color, colors[0]);
        // Compares the pointers, not the colours: the preview must hold the catalogue's own
        // template object.
        EXPECT_EQ(preview.selectedColorTemplate, catalogue.availableColorTemplate[static_cast<std::size_t>(c.index)]);
        EXPECT_EQ(game.prefs.Get(kSkinIndex), c.index);
        for (const Skin& s : skins.skins)
            EXPECT_EQ(s.img, s.index == c.index ? Skin::kSelected : Skin::kUnselected) << "entry " << s.index;
    }
    // Calls the stack directly for its false answer, which tells that no such control took the
    // press.
    EXPECT_FALSE(stack.Press("skins.item.13")) << "the last template is never offered";
}

TEST_F(LooksTest, TheSliderShowsItsPercentOnBothScreensAndSetsTheBallsAlpha) {
    // The customisation screen truncates; the ring screen rounds halves to even.
    struct Case {
        float value;
        const char* skinsText;
        const char* ringsText;
    };
    OpenSkins();
    // 0.125 is exact in binary, so 12.5 is a true tie: truncation gives 12 and rounding to even
    // gives 12 too. 0.127 is 12.7 percent, where the two screens part: 12 when cut, 13 when
    // rounded.
    for (const Case c : {Case{0.25f, "25%", "25%"}, Case{0.125f, "12%", "12%"}, Case{0.127f, "12%", "13%"},
                         Case{0.0f, "0%", "0%"}}) {
        SCOPED_TRACE(c.value);
        // From the second pass on, the loop starts on the ring screen. It is closed before the new
        // Slide because closing saves the ring slider's value, which would otherwise overwrite the
        // one under test.
        if (Current() == "rings") Press("rings.close");
        ASSERT_EQ(Current(), "skins");
        skins.transparencySlider.Slide(c.value);
        EXPECT_EQ(skins.sliderValueText.text, c.skinsText);
        EXPECT_FLOAT_EQ(game.prefs.Get(kPlayerTransparency), c.value);
        // Transparency is the opposite of alpha: a slider at 0.127 leaves the balls at 0.873.
        for (const PreviewImage& ball : preview.colorRenderers) EXPECT_FLOAT_EQ(ball.color.a, 1 - c.value);
        EXPECT_FLOAT_EQ(preview.maskRenderer.color.a, 1) << "the head keeps its alpha";

        Press("skins.rings");
        ASSERT_EQ(Current(), "rings");
        EXPECT_FLOAT_EQ(rings.transparencySlider.value, c.value) << "the ring screen starts from the saved value";
        EXPECT_EQ(rings.transparencyValueHolder.text, c.ringsText);
        for (const PreviewImage& ball : preview.colorRenderers) EXPECT_FLOAT_EQ(ball.color.a, 1 - c.value);
    }
    // Moved on the ring screen, the value is saved as the screen closes and the other screen takes it.
    rings.transparencySlider.Slide(0.127f);
    EXPECT_EQ(rings.transparencyValueHolder.text, "13%");
    Press("rings.close");
    EXPECT_FLOAT_EQ(game.prefs.Get(kPlayerTransparency), 0.127f);
    // The last pass left both sliders at 0, so 0.127 here can only have come from the ring screen.
    // The same number reads 13% there and 12% here.
    EXPECT_FLOAT_EQ(skins.transparencySlider.value, 0.127f) << "the customisation screen shows it at once";
    EXPECT_EQ(skins.sliderValueText.text, "12%");
    Press("skins.close");
    Press("home.skins");
    EXPECT_EQ(skins.sliderValueText.text, "12%");
}

TEST_F(LooksTest, TheNextMatchWearsTheChosenSkinAtItsAlphaAndNothingElseChanges) {
    OpenSkins();
    Press("skins.item.3");
    skins.transparencySlider.Slide(0.25f);
    Press("skins.close");
    ASSERT_EQ(Current(), "home");
    Press("home.classic");
    // A reference into the catalogue, not a copy. If starting the match changed the template
    // itself, the checks on chosen further down would see it.
    const auto& chosen = catalogue.availableColorTemplate[3]->colors;
    std::vector<Color> expected;
    // Slider 0.25 gives alpha 1 - 0.25 = 0.75 on every colour of the skin, with red, green and
    // blue untouched.
    for (const Color& c : chosen) expected.push_back(WithA(c, 0.75f));
    EXPECT_EQ(PlayerColors(), expected);
    for (const Color& c : chosen) EXPECT_EQ(c.a, 1) << "the catalogue keeps its alphas";
    for (const auto& snake : spawner.snakes) {
        // Empty slots and snakes without a template are passed over, and so is the player, who
        // would be compared with itself. The others must not share the player's template object,
        // or its alpha would show on them too.
        if (!snake || snake->isPlayerSnake || snake->colorTemplate == nullptr) continue;
        EXPECT_NE(snake->colorTemplate.get(), spawner.playerSnake->colorTemplate.get()) << snake->snakeName;
    }
    // With the slider at 0 the template's own alphas stay.
    ASSERT_TRUE(RunUntil([this] { return match.Shown().homeButton; }, 4));
    // The match's home button is not there from the start, hence the wait before this press.
    Press("match.home");
    ASSERT_TRUE(RunUntilScreen("home", 5));
    Press("home.skins");
    skins.transparencySlider.Slide(0);
    Press("skins.close");
    Press("home.classic");
    EXPECT_EQ(PlayerColors(), chosen);
}

TEST_F(LooksTest, RingTogglesFollowRingTwoAndTheSelectionFollowsTheToggles) {
    OpenRings();
    EXPECT_EQ(game.prefs.Get(kSecondColorAvailability), 0);
    EXPECT_TRUE(game.prefs.HasKey(kThirdColorAvailability)) << "created on the first showing";
    EXPECT_EQ(rings.messageToUser.text, ColorSelectionManager::kSelectRing);
    EXPECT_EQ(game.strings.Get(ColorSelectionManager::kSelectRing), "Select Color Ring from Right Box");
    EXPECT_EQ(game.strings.Get(ColorSelectionManager::kTapToSelect), "Tap/Drag to select color");
    EXPECT_EQ(rings.firstAssignedColor.color, preview.color1) << "the rings start from the preview's colours";

    // Ring 3 cannot be switched on while ring 2 is off; rings not in use cannot be selected.
    Press("rings.toggle.3");
    EXPECT_FALSE(rings.canUseColorOfThirdRing);
    EXPECT_EQ(game.prefs.Get(kThirdColorAvailability), 0);
    Press("rings.ring.2");
    // 0 means that no ring is selected; the refused press on ring 2 leaves it there.
    EXPECT_EQ(rings.SelectedRing(), 0);

    // Ring 2 goes first because ring 3 can only be switched on while ring 2 is on. Pressed the
    // other way round, ring 3 would stay off, as just shown.
    Press("rings.toggle.2");
    Press("rings.toggle.3");
    EXPECT_TRUE(rings.canUseColorOfSecondRing && rings.canUseColorOfThirdRing);
    EXPECT_TRUE(rings.secondRingToggleOn && rings.thirdRingToggleOn);
    // Ring 2 off while ring 3 is on switches both off.
    Press("rings.toggle.2");
    EXPECT_FALSE(rings.canUseColorOfSecondRing || rings.canUseColorOfThirdRing);
    EXPECT_EQ(game.prefs.Get(kSecondColorAvailability), 0);
    EXPECT_EQ(game.prefs.Get(kThirdColorAvailability), 0);

    // Selecting ring 2 and switching it off clears the selection and the instruction line.
    Press("rings.toggle.2");
    Press("rings.ring.2");
    // The instruction line is read after a frame has run, so that the screen has had an update in
    // which to follow the new selection.
    Frames(1);
    EXPECT_EQ(rings.SelectedRing(), 2);
    EXPECT_TRUE(rings.ring2 && !rings.ring1 && !rings.ring3);
    EXPECT_EQ(rings.messageToUser.text, ColorSelectionManager::kTapToSelect);
    Press("rings.toggle.2");
    Frames(1);
    EXPECT_EQ(rings.SelectedRing(), 0);
    EXPECT_EQ(rings.messageToUser.text, ColorSelectionManager::kSelectRing);
}

TEST_F(LooksTest, ThePlateAndTheWheelPaintTheSelectedRingWithTheirBilinearSample) {
    OpenRings();
    // Nothing selected: a press on the plate paints nothing.
    rings.plate.Point(0.3f, 0.7f);
    EXPECT_FALSE(game.prefs.HasKey(kFirstColorValue));

    Press("rings.ring.1");
    rings.plate.Point(0.3f, 0.7f);
    // The expected colour is sampled from the same plate at the same point, so the ring must take
    // all four channels unchanged, alpha included.
    const engine::Rgba s = engine::SampleBilinear(rings.Plate(), 0.3f, 0.7f);
    const Color sampled{s.r, s.g, s.b, s.a};
    EXPECT_EQ(rings.firstAssignedColor.color, sampled);
    EXPECT_EQ(game.prefs.Get(kFirstColorValue), ColorSelectionManager::RingString(sampled));
    EXPECT_EQ(ColorSelectionManager::RingString({1, 0.5f, 0, 1}), "1,0.5,0,1");

    // The wheel keeps its thumb inside its circle and paints with full alpha, only when the thumb moved.
    Press("rings.toggle.2");
    // Ring 2 had to be switched on first, because a ring not in use refuses the selection and the
    // wheel would then have nothing to paint.
    Press("rings.ring.2");
    rings.wheel.Point(1, 0.5f);
    EXPECT_FLOAT_EQ(rings.wheelThumb.u, 1);
    EXPECT_FLOAT_EQ(rings.wheelThumb.v, 0.5f);
    // The circle has its centre at (0.5, 0.5) and radius 0.5. The corner lies 0.707 from the
    // centre, so the thumb is pulled back along the diagonal to about (0.854, 0.854).
    rings.wheel.Point(1, 1);
    EXPECT_NEAR(std::hypot(rings.wheelThumb.u - 0.5f, rings.wheelThumb.v - 0.5f), 0.5f, 1e-5f) << "held on the rim";
    EXPECT_NEAR(rings.wheelThumb.u, rings.wheelThumb.v, 1e-5f) << "along the pointer's direction";
    const Color painted = rings.secondAssignedColor.color;
    EXPECT_EQ(painted.a, 1);
    const std::string saved = game.prefs.Get(kSecondColorValue);
    EXPECT_EQ(saved, ColorSelectionManager::RingString(painted));
    // With the key gone, a second write shows up as the key coming back; writing the same colour
    // over the old value would go unnoticed.
    game.prefs.DeleteKey(kSecondColorValue.key);
    rings.wheel.Point(1, 1);
    EXPECT_FALSE(game.prefs.HasKey(kSecondColorValue)) << "a thumb that did not move paints nothing";
    EXPECT_FALSE(game.prefs.HasKey(kThirdColorValue));
}

TEST_F(LooksTest, TheHatIsShownOnlyAfterAWonDuelAndTheBallsBobOneAfterAnother) {
    ReachHome();
    // The hat goes with the value 1 exactly, so 2 hides it just as 0 does. Hiding and showing the
    // board gives each value a fresh showing to be read in.
    for (const int won : {0, 1, 2}) {
        SCOPED_TRACE(won);
        game.prefs.Set(kPlayerWon, won);
        game.screens.snakeLooknFellBoard.Hide();
        game.screens.snakeLooknFellBoard.Show();
        EXPECT_EQ(preview.hatRenderer.active, won == 1);
    }
    // Each showing starts the stagger afresh: the head at once, then a ball every 0.2 s.
    for (const Floater& f : preview.floaters) EXPECT_EQ(&f == &preview.floaters[0], f.enabled);
    // Counts the bobs that are on from the head up to the first that is off, so one starting out
    // of turn does not add to the count until those before it are on.
    const auto enabled = [this] {
        int n = 0;
        while (n < static_cast<int>(preview.floaters.size()) && preview.floaters[static_cast<std::size_t>(n)].enabled) ++n;
        return n;
    };
    std::vector<int> seen;
    // Seven bobs 0.2 s apart have all started after 6 x 0.2 = 1.2 s, which the 45 frames must
    // cover.
    for (int frame = 0; frame < 45; ++frame) {
        Frames(1);
        // Only changes are noted, so the result does not depend on how many frames each step
        // lasts, yet two bobs starting in the same frame would leave a gap in the sequence.
        if (seen.empty() || seen.back() != enabled()) seen.push_back(enabled());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // Hidden, every bob is off; once started, a bob goes on moving.
    game.screens.snakeLooknFellBoard.Hide();
    for (const Floater& f : preview.floaters) EXPECT_FALSE(f.enabled);
    EXPECT_TRUE(preview.floaters[6].since.has_value());
    // One kSeconds after its start a bob is at its full depth, and after two it is back at 0, so a
    // whole swing lasts 2 x kSeconds. The time is counted from since, which hiding the board does
    // not clear.
    EXPECT_GT(preview.floaters[0].Offset(*preview.floaters[0].since + Floater::kSeconds), 0.99f * Floater::kDepth);
    EXPECT_FLOAT_EQ(preview.floaters[0].Offset(*preview.floaters[0].since + 2 * Floater::kSeconds), 0);
}

} // namespace
