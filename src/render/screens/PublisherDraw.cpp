// The publisher's panels: the survival tip, the trial-skin offer, "not enough", the publisher's
// settings page with the pages it opens, and its button in the home screen's corner.
#include <algorithm>
#include <string>
#include <vector>

#include "game/UiCanvas_TipPanel.h"
#include "game/screens/PublisherCards.h"
#include "publisher/UiCanvas_SkinPanel.h"
#include "render/screens/DrawScreen.h"
#include "render/screens/Palette.h"
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

using Align = ScreenRenderer::Align;
using Tone = ScreenRenderer::Tone;
using Page = PublisherPanels::Page;

namespace {

// `text` cut into lines no wider than `width`: at spaces where there are any, anywhere between
// characters otherwise (Chinese and Japanese have no spaces).
std::vector<std::string> Wrap(ScreenRenderer& r, std::string_view text, float width, FontSize font) {
    // Fills a line greedily, one character at a time, and measures the whole line after each. If
    // seven even characters fit, "one two three" overflows at the second space, gives "one two",
    // and "three" follows as the rest.
    std::vector<std::string> lines;
    std::string line;
    std::size_t lastSpace = std::string::npos;
    std::size_t at = 0;
    while (at < text.size()) {
        // In UTF-8 the bytes after a character's first look like 10xxxxxx. Stepping over them
        // keeps a character whole, so a cut can't leave half of one in each line.
        std::size_t next = at + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        const std::string_view ch = text.substr(at, next - at);
        at = next;
        // Taken before the append, so it is the index of the space itself within the line.
        if (ch == " ") lastSpace = line.size();
        line += ch;
        if (r.Measure(line, font).x <= width) continue;
        // A space at index 0 doesn't count, since breaking there would put out an empty line. The
        // space at the break is dropped: it ends neither line.
        if (lastSpace != std::string::npos && lastSpace > 0) {
            lines.push_back(line.substr(0, lastSpace));
            line = line.substr(lastSpace + 1);
        } else {
            // With no space to break at, everything before the newest character goes out, and that
            // character starts the next line.
            const std::size_t cut = line.size() - ch.size();
            lines.push_back(line.substr(0, cut));
            line = std::string(ch);
        }
        // The index belonged to the line just put out. What is left holds no space, because the
        // break was at the last one.
        lastSpace = std::string::npos;
    }
    // The last line never overflowed, so the loop didn't put it out. Empty text gives no lines at
    // all.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Wrapped text from `y` down; returns where it ended. `data` texts are the game's own content.
float Paragraph(ScreenRenderer& r, std::string_view text, float x, float y, float width, FontSize font, ImU32 color,
                bool data) {
    // The line step follows the font's pixel size. The returned y is the top of the line that
    // would come next, so paragraphs can be chained, and empty text returns y unchanged.
    const float step = r.Pixels(font) * 1.3f;
    for (const std::string& line : Wrap(r, text, width, font)) {
        if (data) r.DataLabel({x, y}, line, font, color, Align::Left, false);
        else r.Label({x, y}, line, font, color, Align::Left, false);
        y += step;
    }
    return y;
}

// A card with its title and the close control in the top right.
ui::Rect TitledCard(ScreenRenderer& r, float w, float h, std::string_view titleKey, const ::ui::Button& close,
                    const std::string& closeName) {
    // Takes w and h in units, not pixels, and centres the card in a height of 100 units: h = 40
    // starts 30 units below Top(). The returned rectangle is in pixels, so callers add their
    // offsets as multiples of u.
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect card{cx - w * 0.5f * u, r.Top() + (100 - h) * 0.5f * u, w * u, h * u};
    r.Card(card, r.Tr(titleKey), true);
    // 14.5 is the button's width of 12.5 plus a margin of 2 units to the card's right edge.
    r.Button(close, {card.x + card.w - 14.5f * u, card.y + 2 * u, 12.5f * u, 6 * u}, Tone::Grey, closeName,
             r.Tr("panel.close"), FontSize::Small);
    return card;
}

} // namespace

void DrawTipPanel(ScreenRenderer& r, const TipCard& card) {
    const UiCanvas_TipPanel& tip = card.Panel();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect box{cx - 34 * u, r.Top() + 28 * u, 68 * u, 42 * u};
    r.Card(box, r.Tr("tip.title"), true);
    r.Emoji("\xE2\x8F\xB8\xEF\xB8\x8F", {cx - 4 * u, box.y + 9 * u, 8 * u, 8 * u});  // pause sign
    // The tip is wrapped here instead of through Paragraph because its lines are centred on cx,
    // and the y where they end places the line below.
    const std::vector<std::string> lines = Wrap(r, tip.TxtContent.text, box.w - 8 * u, FontSize::Body);
    float y = box.y + 19 * u;
    for (const std::string& line : lines) {
        r.DataLabel({cx, y}, line, FontSize::Body, kGold, Align::Center);
        y += r.Pixels(FontSize::Body) * 1.3f;
    }
    // This line stays 26 units down the card for a short tip and moves down with a longer one,
    // half a unit below where the text ended. The close button under it is fixed at 31 units.
    r.Label({cx, std::max(box.y + 26 * u, y + 0.5f * u)}, r.Tr("tip.paused"), FontSize::Small, kSoft, Align::Center, false);
    r.Button(tip.BtnClose, {cx - 18 * u, box.y + 31 * u, 36 * u, 8.5f * u}, Tone::Green, "tip.close", r.Tr("tip.close"));
}

void DrawFreeSkin(ScreenRenderer& r, const FreeSkinCard& card) {
    const UiCanvas_SkinPanel& skin = card.Panel();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect box{cx - 36 * u, r.Top() + 12 * u, 72 * u, 76 * u};
    r.Card(box, r.Tr("freeskin.title"), true);
    r.Label({cx, box.y + 9 * u}, r.Tr("freeskin.hint"), FontSize::Small, kSoft, Align::Center, false);
    const ui::Rect plate{cx - 14 * u, box.y + 15 * u, 28 * u, 28 * u};
    r.DrawList().AddCircleFilled(plate.Center(), plate.w * 0.5f, r.Faded(IM_COL32(61, 139, 255, 60)), 48);
    // With no skin on offer the view is empty, and so the plate shows the surprise text instead of
    // a picture.
    const std::string_view emoji =
        skin.Offered() ? r.MaskEmoji(skin.Offered()->category, skin.Offered()->number) : std::string_view{};
    if (!emoji.empty()) r.Emoji(emoji, {plate.x + 3 * u, plate.y + 3 * u, plate.w - 6 * u, plate.h - 6 * u});
    else r.Label({cx, plate.y + 11 * u}, r.Tr("freeskin.surprise"), FontSize::Body, kWhite, Align::Center);
    r.Button(skin.BtnClaim, {cx - 26 * u, box.y + 47 * u, 52 * u, 11 * u}, Tone::Green, "freeskin.claim",
             r.Tr("freeskin.claim"));
    // Uses the same rectangle as the claim button, so a change to one position belongs in both.
    // Which of the two is active isn't decided here.
    r.Button(skin.BtnClose, {cx - 26 * u, box.y + 47 * u, 52 * u, 11 * u}, Tone::Blue, "freeskin.close",
             r.Tr("freeskin.close"));
    // The mark and the caption both read ObjSign.active, so they change together.
    r.Option(skin.BtnToggle, {cx - 22 * u, box.y + 62 * u, 44 * u, 8 * u}, skin.ObjSign.active, "freeskin.toggle",
             r.Tr(skin.ObjSign.active ? "freeskin.toggleOn" : "freeskin.toggleOff"), FontSize::Small);
}

void DrawNotEnough(ScreenRenderer& r, const NotEnoughCard& card) {
    const PublisherPanels& p = card.Panels();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    const ui::Rect box = TitledCard(r, 84, 40, "notenough.title", p.CloseBtn_NotEnough, "notenough.close");
    r.Emoji("\xF0\x9F\xA5\x9A", {cx - 4 * u, box.y + 10 * u, 8 * u, 8 * u});  // an egg
    r.Label({cx, box.y + 20 * u}, r.Tr("notenough.text"), FontSize::Body, kWhite, Align::Center);
    // The button ends at 36.5 of the card's 40 units; the offsets here depend on the height passed
    // to TitledCard.
    r.Button(p.AdBtn, {cx - 20 * u, box.y + 28 * u, 40 * u, 8.5f * u}, Tone::Green, "notenough.ad", r.Tr("notenough.ad"));
}

void DrawPublisherPage(ScreenRenderer& r, const PublisherPageCard& card) {
    const PublisherPanels& p = card.Panels();
    const Page page = card.Which();
    const float u = r.Unit(), cx = r.Width() * 0.5f;
    // The page's enum value is the index, so closeButtons must keep the order of Page.
    const ::ui::Button& close = p.closeButtons[static_cast<std::size_t>(page)];
    const std::string closeName = card.Name() + ".close";
    switch (page) {
        case Page::Setting: {
            // The card's height follows the rows: 14 + 5 * 11.5 = 71.5 units with the email row
            // and 60 without. The other four are counted as present, so a new optional row has to
            // be counted here too.
            const float rowCount = p.EmailButton.active ? 5.0f : 4.0f;
            const ui::Rect box = TitledCard(r, 84, 14 + rowCount * 11.5f, "pubsettings.title", close, closeName);
            struct Row { const ::ui::Button* button; const char* name; const char* key; };
            const Row rows[] = {{&p.EmailButton, "pubsettings.email", "pubsettings.email"},
                                {&p.UserAgreementButton, "pubsettings.agreement", "pubsettings.agreement"},
                                {&p.PrivacyPolicyButton, "pubsettings.privacy", "pubsettings.privacy"},
                                {&p.IdCardButton, "pubsettings.idcard", "pubsettings.idcard"},
                                {&p.MoreGame, "pubsettings.moregames", "pubsettings.moregames"}};
            float y = box.y + 12 * u;
            for (const Row& row : rows) {
                // An inactive row is skipped before y moves, so the rows below close up and leave
                // no gap.
                if (!row.button->active) continue;
                r.Button(*row.button, {cx - 24 * u, y, 48 * u, 9 * u}, Tone::Blue, row.name, r.Tr(row.key));
                y += 11.5f * u;
            }
            break;
        }
        case Page::Email: {
            const ui::Rect box = TitledCard(r, 84, 44, "email.title", close, closeName);
            r.Label({cx, box.y + 11 * u}, r.Tr("email.text"), FontSize::Small, kSoft, Align::Center, false);
            r.DataLabel({cx, box.y + 17 * u}, PublisherPanels::kEmailAddress, FontSize::Body, kGold, Align::Center);
            r.Button(p.copyEmailButton, {cx - 18 * u, box.y + 26 * u, 36 * u, 8.5f * u}, Tone::Green, "email.copy",
                     r.Tr("email.copy"));
            if (p.emailCopied.active)
                r.Label({cx, box.y + 36.5f * u}, r.Tr("email.copied"), FontSize::Small, kSoft, Align::Center, false);
            break;
        }
        case Page::UserAgreement:
        case Page::PrivacyPolicy: {
            // Both documents share one layout and one pair of paging buttons; just the title and
            // the text differ.
            const bool privacy = page == Page::PrivacyPolicy;
            const ui::Rect box = TitledCard(r, 100, 86, privacy ? "privacy.title" : "agreement.title", close, closeName);
            const std::vector<std::string>& doc = p.Document(page);
            float y = box.y + 11 * u;
            if (doc.empty()) r.Label({cx, y + 20 * u}, r.Tr("doc.missing"), FontSize::Body, kSoft, Align::Center);
            // One past the last paragraph shown, cut to the document's length. With 10 paragraphs,
            // 4 to a page and the first at 8, it is 10 and the page shows two.
            const int last = std::min(static_cast<int>(doc.size()), p.firstParagraph + PublisherPanels::kParagraphsShown);
            for (int i = p.firstParagraph; i < last; ++i) {
                // Each paragraph starts where the one before it ended. The page is limited by
                // paragraph count, not by height, so kParagraphsShown has to suit the card's 86
                // units.
                y = Paragraph(r, doc[static_cast<std::size_t>(i)], box.x + 4 * u, y, box.w - 8 * u, FontSize::Small, kWhite,
                              true);
                y += 1.5f * u;
            }
            // The paging row is measured from the card's bottom, so it stays in place however long
            // the text is.
            const float by = box.y + box.h - 11 * u;
            const bool hasPrevious = p.firstParagraph > 0;
            const bool hasNext = last < static_cast<int>(doc.size());
            // Each paging button is drawn just when there are paragraphs on its side, so a
            // document that fits on one page has neither.
            if (hasPrevious)
                r.Button(p.previousButton, {box.x + 4 * u, by, 22 * u, 7.5f * u}, Tone::Grey, card.Name() + ".previous",
                         r.Tr("doc.previous"), FontSize::Small);
            if (hasNext)
                r.Button(p.nextButton, {box.x + box.w - 26 * u, by, 22 * u, 7.5f * u}, Tone::Blue, card.Name() + ".next",
                         r.Tr("doc.next"), FontSize::Small);
            break;
        }
        case Page::IdCard: {
            const ui::Rect box = TitledCard(r, 84, 58, "idcard.title", close, closeName);
            r.Label({cx, box.y + 11 * u}, r.Tr("idcard.hint"), FontSize::Small, kSoft, Align::Center, false);
            const ui::Rect field{cx - 28 * u, box.y + 16 * u, 56 * u, 8 * u};
            const bool focused = p.idInput.Focused();
            r.DrawList().AddRectFilled(field.Min(), field.Max(), r.Faded(IM_COL32(10, 14, 28, 230)), 1.2f * u);
            // Green marks the focused field. The border is at least one pixel thick, so it doesn't
            // vanish at small unit sizes.
            r.DrawList().AddRect(field.Min(), field.Max(),
                                 r.Faded(focused ? IM_COL32(120, 220, 140, 255) : IM_COL32(120, 160, 255, 120)), 1.2f * u,
                                 0, std::max(1.0f, 0.3f * u));
            // The whole field is the click target, not just the text in it.
            r.Hit(p.idField, field, "idcard.number");
            // The caret blinks by the clock: twice its value, truncated, is even from 0 to 0.5 and
            // odd from 0.5 to 1, so it shows for half of each clock unit, and only with focus.
            const std::string shown = p.idInput.Shown() + (focused && static_cast<int>(r.Clock() * 2) % 2 == 0 ? "|" : "");
            r.DataLabel({field.x + 2 * u, field.y + 1.8f * u}, shown, FontSize::Body, kWhite, Align::Left, false);
            r.Button(p.checkButton, {cx - 14 * u, box.y + 27 * u, 28 * u, 8.5f * u}, Tone::Green, "idcard.check",
                     r.Tr("idcard.check"));
            const std::string_view verdict = IdCard::KeyOf(p.idCard.LastVerdict);
            // A verdict with an empty key shows nothing.
            if (!verdict.empty()) {
                const bool passed = p.idCard.LastVerdict == IdCard::Verdict::Passed;
                float vy = box.y + 37 * u;
                // Wrapped because the verdict's length depends on the translation. Its lines start
                // at 37 units and the note below is fixed at 49.5, which bounds the room for them.
                for (const std::string& line : Wrap(r, r.Tr(verdict), box.w - 8 * u, FontSize::Body)) {
                    r.Label({cx, vy}, line, FontSize::Body, passed ? IM_COL32(120, 220, 140, 255) : kLoss, Align::Center);
                    vy += r.Pixels(FontSize::Body) * 1.25f;
                }
            }
            r.Label({cx, box.y + 49.5f * u}, r.Tr("idcard.private"), FontSize::Small, kSoft, Align::Center, false);
            break;
        }
    }
}

void DrawPublisherCorner(ScreenRenderer& r, const PublisherCorner& corner) {
    // Placed from the screen's right edge, not its centre: 19 units less the width of 17 leaves a
    // margin of 2.
    const float u = r.Unit();
    r.Button(corner.Panels().BtnSetting, {r.Width() - 19 * u, r.Top() + 91 * u, 17 * u, 6.5f * u}, Tone::Grey,
             "publisher.settings", r.Tr("publisher.settings"), FontSize::Small);
}

} // namespace render::screens
