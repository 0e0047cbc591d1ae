/*
 * Keeps the state of the menus' snake preview: colours, transparency, mask or hat look, and bob
 * timing. OnCreate rebuilds the look from the saved preferences and chains itself onto the board's
 * show and hide hooks; after that, screens push changes in through the Set methods. Setting
 * colours also overwrites the balls' alpha, so a transparency has to be applied after a template.
 * Showing the preview starts a coroutine that enables the floaters in turn, and BobOffset turns
 * their start times into positions on demand.
 */
#include "customisation/LooknFeelDisplay.h"

#include <cmath>

#include "core/PrefKeys.h"
#include "core/Screens.h"
#include "customisation/MaskManager.h"
#include "customisation/SkinManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"

LooknFeelDisplay* LooknFeelDisplay::_instance = nullptr;

// Computed from the start time alone, so no per-frame update is needed. For example, 0.45 s after
// the start the phase is 1.5, t becomes 0.5 and the offset is 0.25 * 2 = 0.5 units, on the way
// back up.
float Floater::Offset(double now) const {
    if (!since) return 0;
    // Down for kSeconds, back up for kSeconds, eased at both ends.
    const double phase = std::fmod(std::max(0.0, now - *since), 2.0 * kSeconds) / kSeconds;
    const float t = static_cast<float>(phase <= 1 ? phase : 2 - phase);
    return kDepth * t * t * (3 - 2 * t);
}

LooknFeelDisplay::LooknFeelDisplay(engine::PlayerPrefs& prefs, const SkinManager& skins, PreviewBoard* board)
    : engine::Behaviour("LooknFeelDisplay"), prefs_(prefs), skins_(skins), board_(board) {}

void LooknFeelDisplay::OnCreate() {
    std::shared_ptr<ColorTemplate> chosen;
    if (prefs_.HasKey(kSkinIndex)) {
        chosen = skins_.SkinAt(prefs_.Get(kSkinIndex));
        // A saved index from an older catalogue: fall back to the first-launch look.
        if (!chosen) engine::Log("skin_index outside the catalogue: " + std::to_string(prefs_.Get(kSkinIndex)));
    }
    if (!chosen) chosen = std::make_shared<ColorTemplate>(ColorTemplate{"Default", {skins_.defaultSkinColor}});
    SetSnakeColorInDisplay(std::move(chosen));
    // The preference holds transparency while the preview takes opacity: a saved 0.25 gives the
    // balls alpha 0.75.
    SetTransparency(1 - prefs_.Get(kPlayerTransparency));

    // The mask look from the saved choice.
    if (!prefs_.HasKey(kPlayerMask)) {
        prefs_.Set(kPlayerMask, -1);
        prefs_.Save();
        ChangeMaskColorAsFirstColor();
    } else {
        int mask = prefs_.Get(kPlayerMask);
        const int tab = prefs_.Get(kTabIndex);
        if (mask == -1 || tab == -1) {
            eyes = true;
            ChangeMaskColorAsFirstColor();
        } else {
            // A saved mask number beyond its category falls back to the first mask of that tab,
            // and the correction is written back to the preferences.
            if (tab >= 0 && tab < MaskTab::kShownTabs && (mask < 0 || mask >= MaskManager::CategorySize(tab))) {
                prefs_.Set(kPlayerMask, 0);
                mask = 0;
            }
            // A stored tab outside the categories has no picture (tab 6 is a hat).
            std::optional<MaskPicture> picture;
            if (tab >= 0 && tab < MaskTab::kCount && mask >= 0 && mask < MaskManager::CategorySize(tab))
                picture = MaskPicture{tab, mask};
            SetSnakeMaskOnDisplay(picture, tab, false);
        }
    }

    if (board_ != nullptr) {
        // The board outlives the preview: once the preview is gone its hooks only pass the call on.
        board_->onShow = [this, alive = alive_, before = board_->onShow] {
            if (before) before();
            if (*alive) OnPreviewShown();
        };
        board_->onHide = [this, alive = alive_, before = board_->onHide] {
            if (before) before();
            if (*alive) OnPreviewHidden();
        };
    }
}

// The board's hooks hold their own reference to this flag, so they can still read it after the
// preview is gone.
void LooknFeelDisplay::OnDestroy() { *alive_ = false; }

void LooknFeelDisplay::OnEnable() {
    if (board_ == nullptr || board_->active) OnPreviewShown();
}

double LooknFeelDisplay::Now() const { return GetScene().time.time; }

void LooknFeelDisplay::SetSnakeColorInDisplay(std::shared_ptr<ColorTemplate> colors) {
    selectedColorTemplate = std::move(colors);
    const std::vector<Color>& c = selectedColorTemplate->colors;
    // An empty template is kept but paints nothing, which also avoids the modulo by zero below.
    // With two colours the balls alternate 0, 1, 0, 1, 0, 1.
    if (c.empty()) return;
    for (std::size_t k = 0; k < colorRenderers.size(); ++k) colorRenderers[k].color = c[k % c.size()];
    smiley.color = c[0];
    if (prefs_.Get(kPlayerMask) == -1) maskRenderer.color = c[0];
}

void LooknFeelDisplay::SetTransparency(float transparencyValue) {
    for (PreviewImage& ball : colorRenderers) ball.color.a = transparencyValue;
}

void LooknFeelDisplay::SetSnakeMaskOnDisplay(std::optional<MaskPicture> mask, int tab, bool noMask) {
    eyes = false;
    // ShowHat turns the eyes back on after the line above hid them.
    if (tab == MaskTab::kHats) {
        ShowHat(mask);
    } else {
        maskPicture = mask;
        maskRenderer.color = Color::White();
    }
    const Color first = selectedColorTemplate && !selectedColorTemplate->colors.empty()
                            ? selectedColorTemplate->colors[0]
                            : Color::White();
    if (tab == MaskTab::kFaces) {
        smiley.active = true;
        smiley.color = first;
        maskRenderer.color = first;
        smiley_image = mask;
    } else {
        smiley.active = false;
    }
    // Comes last so that it overrides the faces branch, which has just shown the disc.
    if (noMask) smiley.active = false;
}

void LooknFeelDisplay::ShowHat(std::optional<MaskPicture> hat) {
    maskPicture.reset();
    maskRenderer.color = color1;
    eyes = true;
    hatPicture = hat;
}

void LooknFeelDisplay::ChangeMaskColorAsFirstColor() {
    if (selectedColorTemplate && !selectedColorTemplate->colors.empty())
        maskRenderer.color = selectedColorTemplate->colors[0];
}

void LooknFeelDisplay::OnPreviewShown() {
    DeactivateAllAnimationComponent();
    hatRenderer.active = prefs_.Get(kPlayerWon) == 1;
    // Stopping first keeps two staggers from running at once when the preview is shown twice
    // without being hidden.
    StopCoroutine("StartAnimation");
    StartCoroutine(StartAnimation(), "StartAnimation");
}

void LooknFeelDisplay::OnPreviewHidden() {
    StopCoroutine("StartAnimation");
    DeactivateAllAnimationComponent();
}

// The last ball is enabled about 1.2 s after the head. On later showings this only sets `enabled`
// again: `since` survives from the first time, so the bobs keep their original phases.
engine::Routine LooknFeelDisplay::StartAnimation() {
    floaters[0].SetEnabled(true, Now());
    for (std::size_t i = 1; i < floaters.size(); ++i) {
        co_await engine::WaitForSeconds{kStagger};
        floaters[i].SetEnabled(true, Now());
    }
}

void LooknFeelDisplay::DeactivateAllAnimationComponent() {
    for (Floater& f : floaters) f.SetEnabled(false, Now());
}

float LooknFeelDisplay::BobOffset(int i) const {
    if (i < 0 || i >= static_cast<int>(floaters.size())) return 0;
    return floaters[static_cast<std::size_t>(i)].Offset(Now());
}
