// The customisation screen's masks: the preview on top, the six tabs as pictures with the chosen
// tab's name, the icons of a page of four sliding as the pages scroll, each with its lock or egg
// price, the page arrows and dots, no mask and the way back to the skins. And the question whether
// to pay eggs for a mask.
#include <string>

#include "customisation/LooknFeelDisplay.h"
#include "customisation/MaskGUIScript.h"
#include "game/screens/MaskBuyCard.h"
#include "game/screens/MasksScreen.h"
#include "render/screens/DrawScreen.h"
#include "rewards/EggsManager.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;

namespace {

// The picture each tab shows: the category's first mask.
constexpr const char* kTabNames[MaskTab::kShownTabs] = {"masks.tab.0", "masks.tab.1", "masks.tab.2",
                                                        "masks.tab.3", "masks.tab.4", "masks.tab.5"};

// Draws one mask tile in layers: background, outline if chosen, picture, lock, then egg price. The
// lock and the price depend on separate flags, so a tile can show either, both or neither.
void Icon(ScreenRenderer& r, const MaskSelector& icon, const ui::Rect& tile, bool chosen, bool pressable) {
    ImDrawList& d = r.DrawList();
    const std::string name = "masks.icon." + std::to_string(icon.maskID);
    // When `pressable` is false the `&&` stops before Hit, so a tile on a sliding page neither
    // lights up nor is offered for pressing.
    const bool hovered = pressable && r.Hit(icon.button, tile, name);
    const float round = tile.h * 0.18f, u = r.Unit();
    d.AddRectFilled(tile.Min(), tile.Max(), r.Faded(IM_COL32(255, 255, 255, hovered ? 40 : 20)), round);
    if (chosen) d.AddRect(tile.Min(), tile.Max(), r.Faded(kGold), round, 0, std::max(2.0f, 0.45f * u));
    if (icon.maskImageHolder) {
        // The picture sits a little above the middle to leave room for the price badge. On a
        // 17-unit tile the pad is 2.38 units, the picture is 12.24 units wide and starts about
        // 1.67 units from the top.
        const float pad = tile.w * 0.14f;
        r.Emoji(r.MaskEmoji(icon.maskImageHolder->category, icon.maskImageHolder->number),
                {tile.x + pad, tile.y + pad * 0.7f, tile.w - 2 * pad, tile.h - 2 * pad}, ToImColor(icon.imageColor));
    }
    if (icon.lockObj.active)
        r.Emoji(r.Tr("masks.lock"), {tile.x + tile.w * 0.58f, tile.y + tile.h * 0.56f, tile.w * 0.38f, tile.h * 0.38f});
    if (icon.eggBox.active) {
        const ui::Rect badge{tile.x + tile.w * 0.18f, tile.y + tile.h - 5.2f * u, tile.w * 0.64f, 4.4f * u};
        r.Pill(badge, r.Faded(IM_COL32(14, 20, 38, 220)), r.Faded(WithAlpha(kGold, 0.7f)));
        r.Emoji(r.Tr("home.eggIcon"), {badge.x + 0.6f * u, badge.y + 0.5f * u, 3.4f * u, badge.h - 1.0f * u});
        r.DataLabel({badge.x + badge.w - 1.2f * u, badge.y + (badge.h - r.Pixels(FontSize::Small)) * 0.5f},
                    icon.eggAmount.text, FontSize::Small, kGold, Align::Right, false);
    }
}

} // namespace

// Vertical positions are offsets from the card's top, directly or through the strip, so moving the
// card moves the whole screen with it. The lowest row ends at 91 of the card's 94 units.
void DrawMasks(ScreenRenderer& r, const MasksScreen& screen) {
    const MaskGUIScript& masks = screen.Masks();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect card{cx - 46 * u, r.Top() + 3 * u, 92 * u, 94 * u};
    r.Card(card, r.Tr("masks.title"), true);
    const float ball = 6 * u;
    DrawPreview(r, screen.Preview(), {cx + ball * 0.72f * 3, card.y + 19 * u}, ball);
    // The egg balance, in the card's top right corner.
    if (const EggsManager* eggs = screen.Eggs()) {
        // Without an egg manager the balance is left out and nothing else shifts.
        const std::string_view icon = r.Tr("home.eggIcon");
        const std::string& count = eggs->eggNumber.text;
        // The width follows the measured icon and number plus 6 units: 2.5 of padding at each end
        // and 1 between them. The right edge stays 4 units inside the card, so a longer number
        // grows the pill to the left.
        const float w = r.Measure(icon, FontSize::Body).x + r.Measure(count, FontSize::Body).x + 6 * u;
        const ui::Rect pill{card.x + card.w - 4 * u - w, card.y + 4 * u, w, 7 * u};
        r.Pill(pill, IM_COL32(14, 20, 38, 200), WithAlpha(kGold, 0.6f));
        const float textY = pill.y + (pill.h - r.Pixels(FontSize::Body)) * 0.5f;
        r.Label({pill.x + 2.5f * u, textY}, icon, FontSize::Body, kWhite);
        r.DataLabel({pill.x + pill.w - 2.5f * u, textY}, count, FontSize::Body, kGold, Align::Right);
    }

    // The tabs: a picture each, the chosen one lit; its name under the row.
    const int tab = masks.TabIndex();
    const float tabW = 12.5f * u, tabGap = 1.6f * u;
    // Centres the row. Six tabs take 6 * 12.5 + 5 * 1.6 = 83 units, so the first starts 41.5 units
    // left of the middle, inside the 92-unit card.
    const float tabsX = cx - (tabW * MaskTab::kShownTabs + tabGap * (MaskTab::kShownTabs - 1)) * 0.5f;
    ImDrawList& d = r.DrawList();
    for (int i = 0; i < MaskTab::kShownTabs; ++i) {
        const ui::Rect t{tabsX + static_cast<float>(i) * (tabW + tabGap), card.y + 28 * u, tabW, 9 * u};
        const bool hovered = r.Hit(masks.tabButtons[static_cast<std::size_t>(i)], t, "masks.tab." + std::to_string(i));
        // The flag is inverted: the chosen tab is the one whose object is switched off.
        const bool chosen = !masks.tabsObject[static_cast<std::size_t>(i)].active;
        d.AddRectFilled(t.Min(), t.Max(),
                        r.Faded(chosen ? IM_COL32(61, 139, 255, 230) : IM_COL32(255, 255, 255, hovered ? 40 : 18)), 1.6f * u);
        r.Emoji(r.MaskEmoji(i, 0), {t.x + 2 * u, t.y + 1.2f * u, t.w - 4 * u, t.h - 2.4f * u});
    }
    // The clamp keeps the lookup inside kTabNames if the tab index is out of range.
    r.Label({cx, card.y + 38.5f * u}, r.Tr(kTabNames[std::clamp(tab, 0, MaskTab::kShownTabs - 1)]), FontSize::Small,
            kSoft, Align::Center);

    // The pages: four icons a page side by side, the strip clipped to the card.
    const float tile = 17 * u, gap = 3 * u, pageW = 4 * tile + 3 * gap;
    const ui::Rect strip{cx - pageW * 0.5f, card.y + 44 * u, pageW, tile};
    const float position = masks.scrollRect.Position();
    // The mask picture takes precedence over the smiley image, and -1 stands for neither. The
    // category below is chosen in the same order, so number and category come from the same
    // picture.
    const int chosenMask = screen.Preview().maskPicture || screen.Preview().smiley_image
                               ? (screen.Preview().maskPicture ? screen.Preview().maskPicture->number
                                                               : screen.Preview().smiley_image->number)
                               : -1;
    const int chosenTab = screen.Preview().maskPicture ? screen.Preview().maskPicture->category
                          : screen.Preview().smiley_image ? screen.Preview().smiley_image->category
                                                           : -1;
    // The step handed over, page width plus gap, is 77 + 3 = 80 units. The loop below spaces the
    // pages by the same distance, and the two must agree.
    r.Pages(masks.scrollRect, strip, pageW + gap, "masks.pages");
    d.PushClipRect(strip.Min(), strip.Max(), true);
    for (std::size_t p = 0; p < masks.pages.size(); ++p) {
        // The scroll position is measured in pages and may be fractional. At 0.5, page 0 stands 40
        // units left of the strip's start and page 1 stands 40 units right of it, so both are
        // partly visible.
        const float pageX = strip.x + (static_cast<float>(p) - position) * (pageW + gap);
        if (pageX > strip.x + strip.w || pageX + pageW < strip.x) continue;
        // Only a page standing wholly in the strip takes presses.
        const bool pressable = std::abs(static_cast<float>(p) - position) < 0.01f && !masks.scrollRect.Dragging();
        for (std::size_t i = 0; i < masks.pages[p].size(); ++i) {
            const MaskSelector& icon = *masks.pages[p][i];
            const ui::Rect t{pageX + static_cast<float>(i) * (tile + gap), strip.y, tile, tile};
            // The category is compared as well as the number, so a mask with the same number under
            // another tab is not outlined.
            Icon(r, icon, t, chosenTab == masks.TabIndex() && chosenMask == icon.maskID, pressable);
        }
    }
    // The clip must end here: the arrows and dots lie outside the strip and would otherwise be cut
    // away.
    d.PopClipRect();
    r.Button(screen.prevButton, {strip.x - 8 * u, strip.y + tile * 0.5f - 4 * u, 6 * u, 8 * u}, Tone::Grey, "masks.prev",
             r.Tr("masks.prev"));
    r.Button(screen.nextButton, {strip.x + strip.w + 2 * u, strip.y + tile * 0.5f - 4 * u, 6 * u, 8 * u}, Tone::Grey,
             "masks.next", r.Tr("masks.next"));
    // A dot a page, the current one filled.
    const int count = masks.scrollRect.PageCount();
    // Centres the dots for any page count. Three dots span 6 units and start 3 units left of the
    // middle; with no pages the loop draws nothing.
    const float dotGap = 3 * u, dotsX = cx - dotGap * static_cast<float>(count - 1) * 0.5f;
    for (int p = 0; p < count; ++p) {
        const ImVec2 at{dotsX + dotGap * static_cast<float>(p), strip.y + tile + 4 * u};
        if (p == masks.scrollRect.Page()) d.AddCircleFilled(at, 0.9f * u, r.Faded(kGold), 16);
        else d.AddCircle(at, 0.9f * u, r.Faded(kSoft), 16, std::max(1.0f, 0.25f * u));
    }

    // This button and the next form one centred row 72 units wide: 40 units, a gap of 4, then 28.
    r.Button(masks.noMaskButton, {cx - 36 * u, card.y + 83 * u, 40 * u, 8 * u}, Tone::Orange, "masks.none",
             r.Tr("masks.none"));
    r.Button(screen.skinsButton, {cx + 8 * u, card.y + 83 * u, 28 * u, 8 * u}, Tone::Grey, "masks.skins",
             r.Tr("masks.skins"));
}

// The question card has fixed slots for picture, price, balance and the two answers. If there is
// no picture its slot stays blank and the text keeps its place.
void DrawMaskBuy(ScreenRenderer& r, const MaskBuyCard& card) {
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect box{cx - 36 * u, r.Top() + 24 * u, 72 * u, 50 * u};
    r.Card(box, r.Tr("masks.buy.title"));
    if (card.Picture())
        r.Emoji(r.MaskEmoji(card.Picture()->category, card.Picture()->number), {cx - 7 * u, box.y + 11 * u, 14 * u, 14 * u});
    const std::string price = std::to_string(card.Price()), balance = std::to_string(card.Balance());
    r.Label({cx, box.y + 27 * u}, r.Format("masks.buy.price", {price}), FontSize::Body, kGold, Align::Center);
    r.Label({cx, box.y + 32.5f * u}, r.Format("masks.buy.balance", {balance}), FontSize::Small, kSoft, Align::Center);
    // The two answers are equally wide and stand 2 units either side of the middle, ending 3 units
    // above the card's bottom edge.
    r.Button(card.yesButton, {cx - 30 * u, box.y + 39 * u, 28 * u, 8 * u}, Tone::Green, "masks.buy.yes",
             r.Tr("masks.buy.yes"));
    r.Button(card.noButton, {cx + 2 * u, box.y + 39 * u, 28 * u, 8 * u}, Tone::Grey, "masks.buy.no", r.Tr("masks.buy.no"));
}

} // namespace render::screens
