#pragma once
// The snake preview of the menus: a head picture and six coloured balls that bob one after the
// other, with the eyes, the coloured disc behind a face mask and the hat of a duel winner. Its
// template is the one the player's snake wears in the arena. Plain state; the screens draw it.
//
// The preview is enabled and disabled with its board (`PreviewBoard`, shown on the home screen and
// on the customisation screen): each enabling starts the staggered bob afresh.
#include <array>
#include <memory>
#include <optional>

#include "core/ColorTemplate.h"
#include "core/Material.h"
#include "engine/Behaviour.h"
#include "engine/PlayerPrefs.h"

class SkinManager;
struct PreviewBoard;

// A picture of the preview: shown or hidden, tinted.
struct PreviewImage {
    bool active = true;
    Color color = Color::White();
};

// The bob of one picture: the first time it is enabled it starts a ping-pong between its place and
// one unit down, 0.3 s each way, for ever; disabling and enabling it later neither stops nor
// restarts that bob.
struct Floater {
    static constexpr float kSeconds = 0.3f;
    static constexpr float kDepth = 1.0f;  // in preview units (a ball is 10 across)

    bool enabled = false;
    std::optional<double> since;  // game time the bob started

    void SetEnabled(bool value, double now) {
        enabled = value;
        if (value && !since) since = now;
    }
    // How far down the picture is at `now`, 0..kDepth.
    [[nodiscard]] float Offset(double now) const;
};

class LooknFeelDisplay final : public engine::Behaviour {
public:
    static constexpr int kBalls = 6;
    static constexpr float kStagger = 0.2f;  // seconds between one ball's bob and the next's

    // `prefs` and `skins` must outlive the preview; so must `board` when given (the preview then
    // follows its showing and hiding).
    LooknFeelDisplay(engine::PlayerPrefs& prefs, const SkinManager& skins, PreviewBoard* board = nullptr);

    // Picks the starting template (the saved skin, or a one-colour template of the default
    // colour), paints it with the saved transparency and sets the mask look from the saved mask.
    void OnCreate() override;
    void OnDestroy() override;
    // Shows the preview when its board is up (or when it has none).
    void OnEnable() override;

    // Makes `colors` the preview's template: ball k gets colour k mod n with its own alpha, the
    // disc colour 0, and with no mask chosen the head picture colour 0 too.
    void SetSnakeColorInDisplay(std::shared_ptr<ColorTemplate> colors);
    // The alpha of the six balls, keeping their colour; the head, hat and disc keep theirs.
    void SetTransparency(float transparencyValue);
    // The mask look: `mask` on the head picture (none: the plain head), shown as a hat when `tab`
    // is the hats' tab, on the coloured disc when it is the faces' tab; `noMask` hides the disc.
    void SetSnakeMaskOnDisplay(std::optional<MaskPicture> mask, int tab, bool noMask);
    // The plain head under a hat, tinted with the first ring colour, the eyes shown, `hat` worn.
    void ShowHat(std::optional<MaskPicture> hat);
    // Tints the head picture with colour 0 of the template.
    void ChangeMaskColorAsFirstColor();

    // The preview came into view: every bob off, the hat only after a won duel, then the stagger.
    void OnPreviewShown();
    // The preview left view: every bob off.
    void OnPreviewHidden();
    // The stagger: the head's bob at once, then one ball's every 0.2 s.
    [[nodiscard]] engine::Routine StartAnimation();
    void DeactivateAllAnimationComponent();

    // How far down picture `i` is now (0 the head, 1..6 the balls), in preview units.
    [[nodiscard]] float BobOffset(int i) const;

    PreviewImage smiley{false};                  // the disc behind a face mask
    std::optional<MaskPicture> smiley_image;     // the face on that disc
    PreviewImage maskRenderer;                   // the head picture
    std::optional<MaskPicture> maskPicture;      // the mask on it; none: the plain head
    PreviewImage hatRenderer{false};             // shown only when "PlayerWon" is 1
    std::optional<MaskPicture> hatPicture;       // none: the first hat
    // firstColorRenderer … sixthColorRenderer: the balls, in order from the head.
    std::array<PreviewImage, kBalls> colorRenderers;
    bool eyes = true;
    // The ring colours: the rings' first swatches, and the head's tint under a hat.
    Color color1{0.96f, 0.26f, 0.38f, 1};
    Color color2{1.0f, 0.80f, 0.16f, 1};
    Color color3{0.26f, 0.62f, 1.0f, 1};
    // [0] the head's bob, [1..6] the balls'.
    std::array<Floater, kBalls + 1> floaters;
    std::shared_ptr<ColorTemplate> selectedColorTemplate;  // never null after OnCreate

    static LooknFeelDisplay* _instance;

private:
    [[nodiscard]] double Now() const;

    engine::PlayerPrefs& prefs_;
    const SkinManager& skins_;
    PreviewBoard* board_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed
};
