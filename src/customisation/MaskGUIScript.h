#pragma once
// The customisation screen. Its skins half: the list of skins the player may wear, each with its
// colour swatches and the selection highlight, and the transparency slider. Choosing a skin paints
// the preview and is saved; the preview's template is what the next match's snake wears.
// Its masks half: six tabs of mask icons in pages of four, each icon free, priced in pet eggs or
// unlocked by an achievement; the chosen mask is saved as ("PlayerMask", "TabIndex") and worn by
// the preview and the next match's snake.
//
// Widget state and handlers only; the screen is drawn by the drawing layer. The screen object is
// `maskCanvas`: each showing of it sets the slider from the saved transparency and rebuilds the
// first tab's pages.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ColorTemplate.h"
#include "core/Material.h"
#include "core/PrefKeys.h"
#include "core/Widgets.h"
#include "customisation/MaskManager.h"
#include "engine/Behaviour.h"
#include "engine/PlayerPrefs.h"

class GameContext;
class LooknFeelDisplay;
class MaskGUIScript;
class SkinManager;

// One mask icon of the mask pages.
struct MaskSelector {
    static constexpr Color kLockedTint{0, 0, 0, 1};  // a locked pro mask is drawn black

    int maskID = 0;
    std::optional<MaskPicture> maskImageHolder;
    Color imageColor = Color::White();
    ui::Panel lockObj;  // the lock symbol of a pro mask
    ui::Panel eggBox;   // the price badge
    ui::Text eggAmount;
    int price = 0;
    bool isLocked = false;
    MaskType maskType = MaskType::Normal;
    ui::Button button;  // a press runs OnMaskSelection
    MaskGUIScript* maskGui = nullptr;
    engine::PlayerPrefs* prefs = nullptr;

    // Configures the icon for mask `maskID`; exactly one of the flags is set.
    void SetMaskDetails(int maskID, std::optional<MaskPicture> maskImage, bool isAchivementMask, bool isEggMask,
                        bool isAnimals, bool isCharacters, bool isFaces, bool isFlags);
    // A press: selects an unlocked mask; a locked one asks for eggs or says which achievement opens it.
    void OnMaskSelection();
    // After the payment: the icon's unlock key is written, the badge goes and the mask is selected.
    void UnlockEggMaskAndSelect();
    void UnlockAnimalsMaskAndSelect();
    void UnlockCharactersMaskAndSelect();
    void UnlockFacesMaskAndSelect();
    void UnlockFlagsMaskAndSelect();
    // The one of the five above that matches `maskType`; nothing for the others.
    void UnlockAndSelect();
    // Mask `id`'s price in pet eggs (masks 0 and 1 are free whatever this says).
    [[nodiscard]] static int GetPriceWithId(int id);

private:
    void Unlock(const PrefFamily& family);
};

// One entry of the skins list.
struct Skin {
    static constexpr Color kSelected{0.5f, 0.5f, 0.5f, 0.5f};
    static constexpr Color kUnselected{0, 0, 0, 0};

    int index = 0;  // in the catalogue
    std::shared_ptr<ColorTemplate> colorTemp;
    std::vector<Color> images;  // one swatch per colour of the template
    Color img = kUnselected;    // the selection highlight
    MaskGUIScript* maskGui = nullptr;
    ui::Button button;          // a press selects the entry

    void SetupSkin(std::shared_ptr<ColorTemplate> colors);
    // A press on the entry: highlighted, and the screen wears it.
    void SelectSkin();
    void Deselect() { img = kUnselected; }
};

class MaskGUIScript final : public engine::Behaviour {
public:
    // Everything passed outlives the screen.
    MaskGUIScript(engine::PlayerPrefs& prefs, const SkinManager& catalogue, LooknFeelDisplay& preview,
                  ui::Panel& maskCanvas, ui::Panel& mainMenuCanvas);

    // Builds the skins list and hooks the screen's showing.
    void OnCreate() override;
    void OnDestroy() override;

    // Every template of the catalogue but the last, in order.
    void SetupSkins();
    // Deselects the entry at `currentSkinSelected`, paints the preview with `skin`'s template at
    // the slider's transparency and saves the choice under "skin_index".
    void SetSkin(Skin& skin);
    // The slider moved: the percent (truncated), the preview's alpha and "PlayerTransparency".
    void ChangeSlider(float slide);
    void EnableSlider() { transparencySlider.interactable = true; }
    // The close button: back to the main menu.
    void onBackClick();
    // The screen was shown: the slider takes the saved transparency.
    void OnScreenShown();

    // The slider's value as the screen shows it: truncated to a whole percent ("12%" for 0.127).
    [[nodiscard]] static std::string PercentText(float value);

    // ---- Masks ----
    static constexpr int kIconsPerPage = 4;

    // What the mask half reaches beyond the screen: the game (its store, texts, dialog and
    // advertising), the mask manager and the match controller's `playerMaskNo`. Until this is
    // called the screen shows skins only.
    void SetMasks(GameContext& game, MaskManager& manager, int& playerMaskNo);
    [[nodiscard]] bool HasMasks() const { return maskManager_ != nullptr; }
    // A tab button: an interstitial when the tab changes, then the tab's pages.
    void SetMaskTab(int index);
    // Rebuilds the pages for masks `maskStartingIndex`..`maskEndingIndex` of the current tab.
    void AssignMasksToCategory();
    void OnSelectClick(int maskNumber);
    void OnSelectNoMask();
    // Saves (maskId, tabIndex) and shows the mask on the preview, leaving `playerMaskNo` alone.
    void SetMask(int maskId, int tabIndex);
    // The strip of four pictures paged through the current tab by four.
    void onLeftClick();
    void onRightClick();
    void EnableScrollSnap() { scrollSnap = true; }
    // An interstitial through the advertising hook.
    void RequestInterstitial();
    // The text and dialog of a locked pro mask.
    void ShowLockedProMask(int maskID);
    // Signs in; on success the completed achievements unlock their pro masks, on failure the
    // locked text is shown.
    void SignInForProMask(int maskID);
    // Moves the pages' settling along.
    void Update() override;

    [[nodiscard]] int TabIndex() const;
    // Icons per page, first to last.
    [[nodiscard]] std::vector<int> PageSizes() const;

    int maskStartingIndex = 0;
    int maskEndingIndex = 21;
    std::vector<std::unique_ptr<MaskSelector>> allMaskSelector;
    // maskSelectorIconHolder: the pages, each holding up to four of the icons above.
    std::vector<std::vector<MaskSelector*>> pages;
    ui::PagedScroll scrollRect;
    bool scrollSnap = true;  // the pages' snapping; off for a moment while they are rebuilt
    std::array<ui::Button, MaskTab::kShownTabs> tabButtons;
    std::array<ui::Panel, MaskTab::kShownTabs> tabsObject;  // the overlays over the tabs not chosen
    ui::Button noMaskButton;
    // A locked icon asking to be paid for: the egg manager's `selector` and its buy box.
    std::function<void(MaskSelector&)> onBuyRequest;
    // The paging strip.
    int currIndex = 0;
    struct StripSlot {
        std::optional<MaskPicture> picture;
        Color color = Color::White();
    };
    std::array<StripSlot, 4> showmasks{};

    std::vector<Skin> skins;
    int currentSkinSelected = 0;  // starts at 0 with every load, whatever skin is saved
    ui::Slider transparencySlider;
    ui::Text sliderValueText;
    ui::Button backButton;

private:
    engine::PlayerPrefs& prefs_;
    const SkinManager& skinManager_;
    LooknFeelDisplay& preview_;
    ui::Panel& maskCanvas_;
    ui::Panel& mainMenuCanvas_;
    void FillStrip();

    GameContext* game_ = nullptr;
    MaskManager* maskManager_ = nullptr;
    int* playerMaskNo_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed
};
