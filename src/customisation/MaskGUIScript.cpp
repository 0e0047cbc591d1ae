/*
 * Drives the customisation screen: it builds the skin entries and mask icons, reacts to their
 * presses, and passes each choice to both the preferences and the preview. Skins work from
 * OnCreate on, while the mask half stays idle until SetMasks supplies the game, the mask manager
 * and the player's mask number. A tab change updates the manager first and then rebuilds the
 * icons, which read their lock state from the preferences. A press on an unlocked icon goes
 * straight to OnSelectClick; a locked one goes through the buy hook or the sign-in, depending on
 * its type. The manager's current tab is shared state that selection, saving and the picture strip
 * all read.
 */
#include "customisation/MaskGUIScript.h"

#include <algorithm>

#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "customisation/LooknFeelDisplay.h"
#include "customisation/SkinManager.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "progress/AchievementManager.h"
#include "progress/GameService.h"

namespace {

// The unlock keys of the categories that are paid for in eggs, by tab.
const PrefFamily* PaidFamily(MaskType type) {
    // Pro and Normal masks have no egg payment and give null.
    switch (type) {
        case MaskType::Animals: return &kAnimalsMasks;
        case MaskType::Characters: return &kCharactersMasks;
        case MaskType::Faces: return &kFacesMasks;
        case MaskType::Flags: return &kFlagsMasks;
        case MaskType::Egg: return &kEggMasks;
        default: return nullptr;
    }
}

} // namespace

// ---- A mask icon ----

int MaskSelector::GetPriceWithId(int id) {
    // Irregular prices by mask number, the same in each paid category: mask 5 costs 15 and mask 6
    // costs 10.
    switch (id) {
        case 0:
        case 1: return 20;
        case 5:
        case 7: return 15;
        case 9: return 50;
        default: return 10;
    }
}

void MaskSelector::SetMaskDetails(int id, std::optional<MaskPicture> maskImage, bool isAchivementMask, bool isEggMask,
                                  bool isAnimals, bool isCharacters, bool isFaces, bool isFlags) {
    maskID = id;
    maskImageHolder = maskImage;
    imageColor = Color::White();
    if (isAchivementMask) {
        // Starts out locked and black, then the saved unlock key reverses that. Returning here
        // leaves the price and the egg badge untouched, since pro masks are not bought.
        maskType = MaskType::Pro;
        isLocked = true;
        lockObj.Show();
        imageColor = kLockedTint;
        if (prefs->Get(FamilyPref(kProMasks, id)) == 1) {
            isLocked = false;
            lockObj.Hide();
            imageColor = Color::White();
        }
        return;
    }
    if (isEggMask) maskType = MaskType::Egg;
    else if (isAnimals) maskType = MaskType::Animals;
    else if (isCharacters) maskType = MaskType::Characters;
    else if (isFaces) maskType = MaskType::Faces;
    else if (isFlags) maskType = MaskType::Flags;
    // With no flag set, a fresh icon's type stays Normal and PaidFamily returns null, so a
    // category flag must be set before this dereference.
    const PrefFamily& family = *PaidFamily(maskType);
    if (id >= 2) {
        isLocked = true;
        // The lock symbol belongs to pro masks; a locked paid mask shows its price badge instead.
        // Mask 9, for example, shows "50" until its unlock key is 1.
        lockObj.Hide();
        price = GetPriceWithId(id);
        eggAmount.text = std::to_string(price);
        eggBox.Show();
        if (prefs->Get(FamilyPref(family, id)) == 1) {
            isLocked = false;
            lockObj.Hide();
            eggBox.Hide();
        }
    } else {
        // The first two are free; the eggs' own are written as unlocked the first time they show.
        if (maskType == MaskType::Egg) {
            prefs->Set(FamilyPref(kEggMasks, id), 1);
            prefs->Save();
        }
        isLocked = false;
        lockObj.Hide();
        eggBox.Hide();
    }
}

void MaskSelector::OnMaskSelection() {
    if (!isLocked) {
        maskGui->OnSelectClick(maskID);
        return;
    }
    // Paid categories hand this icon to the buy hook and then ask for an interstitial. A pro mask
    // cannot be bought, so it leads to the sign-in or the locked text.
    switch (maskType) {
        case MaskType::Egg:
        case MaskType::Animals:
        case MaskType::Characters:
        case MaskType::Faces:
        case MaskType::Flags:
            CallHook(maskGui->onBuyRequest, *this);
            maskGui->RequestInterstitial();
            break;
        case MaskType::Pro:
            maskGui->SignInForProMask(maskID);
            break;
        case MaskType::Normal:
            CallHook(maskGui->onBuyRequest, *this);
            break;
    }
}

// The selection at the end saves the manager's current tab along with the mask number, so this has
// to run while the icon's own tab is still the current one.
void MaskSelector::Unlock(const PrefFamily& family) {
    prefs->Set(FamilyPref(family, maskID), 1);
    isLocked = false;
    lockObj.Hide();
    eggBox.Hide();
    maskGui->OnSelectClick(maskID);
}

void MaskSelector::UnlockEggMaskAndSelect() { Unlock(kEggMasks); }
void MaskSelector::UnlockAnimalsMaskAndSelect() { Unlock(kAnimalsMasks); }
void MaskSelector::UnlockCharactersMaskAndSelect() { Unlock(kCharactersMasks); }
void MaskSelector::UnlockFacesMaskAndSelect() { Unlock(kFacesMasks); }
void MaskSelector::UnlockFlagsMaskAndSelect() { Unlock(kFlagsMasks); }

void MaskSelector::UnlockAndSelect() {
    switch (maskType) {
        case MaskType::Egg: UnlockEggMaskAndSelect(); break;
        case MaskType::Animals: UnlockAnimalsMaskAndSelect(); break;
        case MaskType::Characters: UnlockCharactersMaskAndSelect(); break;
        case MaskType::Faces: UnlockFacesMaskAndSelect(); break;
        case MaskType::Flags: UnlockFlagsMaskAndSelect(); break;
        default: break;
    }
}

void Skin::SetupSkin(std::shared_ptr<ColorTemplate> colors) {
    // The template must not be null: its colours are copied into the swatches on the next line.
    colorTemp = std::move(colors);
    images = colorTemp->colors;
}

void Skin::SelectSkin() {
    img = kSelected;
    if (maskGui != nullptr) maskGui->SetSkin(*this);
}

MaskGUIScript::MaskGUIScript(engine::PlayerPrefs& prefs, const SkinManager& catalogue, LooknFeelDisplay& preview,
                             ui::Panel& maskCanvas, ui::Panel& mainMenuCanvas)
    : engine::Behaviour("MaskGUIScript"),
      prefs_(prefs),
      skinManager_(catalogue),
      preview_(preview),
      maskCanvas_(maskCanvas),
      mainMenuCanvas_(mainMenuCanvas) {}

void MaskGUIScript::OnCreate() {
    transparencySlider.onValueChanged = [this](float value) { ChangeSlider(value); };
    backButton.onClick = [this] { onBackClick(); };
    SetupSkins();
    // The screen object outlives this script: once it is gone the hook only passes the call on.
    maskCanvas_.onShow = [this, alive = alive_, before = maskCanvas_.onShow] {
        if (before) before();
        if (*alive) OnScreenShown();
    };
    // A canvas that is already up will not raise onShow for this showing, so the setup runs
    // directly.
    if (maskCanvas_.active) OnScreenShown();
}

void MaskGUIScript::OnDestroy() { *alive_ = false; }

void MaskGUIScript::SetupSkins() {
    skins.clear();
    const auto& catalogue = skinManager_.availableColorTemplate;
    // Entries are pointed at by their buttons: the list is made once, at its full size.
    skins.reserve(catalogue.empty() ? 0 : catalogue.size() - 1);
    // Writing the bound as i + 1 < size leaves out the last template and avoids unsigned underflow
    // on an empty catalogue. Ten templates give entries 0 to 8.
    for (std::size_t i = 0; i + 1 < catalogue.size(); ++i) {
        Skin& skin = skins.emplace_back();
        skin.SetupSkin(catalogue[i]);
        skin.maskGui = this;
        skin.index = static_cast<int>(i);
    }
    // Each handler keeps the address of its entry, so nothing may be added to `skins` after this
    // without hooking the buttons again.
    for (Skin& skin : skins) skin.button.onClick = [&skin] { skin.SelectSkin(); };
    sliderValueText.text = PercentText(transparencySlider.value);
}

void MaskGUIScript::SetSkin(Skin& skin) {
    // The bounds check covers a list that is empty or shorter than the remembered index.
    if (currentSkinSelected >= 0 && static_cast<std::size_t>(currentSkinSelected) < skins.size())
        skins[static_cast<std::size_t>(currentSkinSelected)].Deselect();
    currentSkinSelected = skin.index;
    // The entry pressed stays highlighted even when it was the one just deselected.
    skin.img = Skin::kSelected;
    preview_.SetSnakeColorInDisplay(skin.colorTemp);
    // Must follow the template change, because the new colours bring their own alpha and would
    // undo the slider's setting.
    preview_.SetTransparency(1 - transparencySlider.value);
    prefs_.Set(kSkinIndex, skin.index);
}

// A slide of 0.25 shows "25%", gives the balls alpha 0.75 and is saved as 0.25.
void MaskGUIScript::ChangeSlider(float slide) {
    sliderValueText.text = PercentText(slide);
    preview_.SetTransparency(1 - slide);
    prefs_.Set(kPlayerTransparency, slide);
}

std::string MaskGUIScript::PercentText(float value) {
    return std::to_string(static_cast<int>(value * 100)) + "%";
}

void MaskGUIScript::onBackClick() {
    mainMenuCanvas_.Show();
    maskCanvas_.Hide();
}

void MaskGUIScript::OnScreenShown() {
    if (HasMasks()) {
        maskStartingIndex = 0;
        maskEndingIndex = 21;
        // This goes through the ordinary tab change, so showing the screen while the manager is on
        // another tab also requests an interstitial. It replaces the ending index set above with
        // one taken from the tab's real mask count.
        SetMaskTab(0);
    }
    EnableSlider();
    if (prefs_.HasKey(kPlayerTransparency)) transparencySlider.Set(prefs_.Get(kPlayerTransparency));
    // Needed even without a saved transparency, when the slider keeps its present value and the
    // label still has to match it.
    sliderValueText.text = PercentText(transparencySlider.value);
}

// ---- Masks ----

void MaskGUIScript::SetMasks(GameContext& game, MaskManager& manager, int& playerMaskNo) {
    game_ = &game;
    maskManager_ = &manager;
    playerMaskNo_ = &playerMaskNo;
    // The tab number is captured by value, so each button keeps its own index after the loop ends.
    for (int i = 0; i < MaskTab::kShownTabs; ++i) tabButtons[static_cast<std::size_t>(i)].onClick = [this, i] { SetMaskTab(i); };
    noMaskButton.onClick = [this] { OnSelectNoMask(); };
    // The screen may have been shown before the masks were supplied, in which case no pages were
    // built; running the setup again fills them in.
    if (maskCanvas_.active) OnScreenShown();
}

int MaskGUIScript::TabIndex() const { return maskManager_ != nullptr ? maskManager_->tabIndex : 0; }

void MaskGUIScript::RequestInterstitial() {
    if (game_ != nullptr) CallHook(game_->services.ads.ShowInterstitial);
}

void MaskGUIScript::SetMaskTab(int index) {
    if (!HasMasks()) return;
    // The comparison has to come before SetTab, which moves the manager to the new tab. Pressing
    // the current tab again rebuilds the pages without an interstitial.
    if (index != maskManager_->tabIndex) RequestInterstitial();
    maskManager_->SetTab(index);
    for (int i = 0; i < MaskTab::kShownTabs; ++i) tabsObject[static_cast<std::size_t>(i)].SetActive(i != index);
    maskStartingIndex = 0;
    // Read after SetTab so that it counts the new tab's masks. An empty tab gives -1, so the loop
    // that builds the icons does not run and one empty page remains.
    maskEndingIndex = maskManager_->MaskCount() - 1;
    AssignMasksToCategory();
}

void MaskGUIScript::AssignMasksToCategory() {
    // Destroys the previous icons, so a MaskSelector reference handed out through onBuyRequest
    // must not be used after a tab change or a new showing of the screen.
    allMaskSelector.clear();
    pages.clear();
    if (!HasMasks()) return;
    const int tab = maskManager_->tabIndex;
    const int category = maskManager_->masks;
    pages.emplace_back();
    for (int n = maskStartingIndex; n <= maskEndingIndex; ++n) {
        // A page is opened only when another icon needs it, so no empty page trails the list.
        // Twenty-two masks give five pages of 4 and one of 2.
        if (pages.back().size() == kIconsPerPage) pages.emplace_back();
        auto icon = std::make_unique<MaskSelector>();
        icon->maskGui = this;
        icon->prefs = &prefs_;
        // The icon lives on the heap, so this reference and the pointer stored in the page stay
        // valid when ownership moves into allMaskSelector and that list grows.
        MaskSelector& ref = *icon;
        icon->button.onClick = [&ref] { ref.OnMaskSelection(); };
        icon->SetMaskDetails(n, maskManager_->GetMask(n, category), tab == MaskTab::kPros, tab == MaskTab::kEggs,
                             tab == MaskTab::kAnimals, tab == MaskTab::kCharacters, tab == MaskTab::kFaces,
                             tab == MaskTab::kFlags);
        pages.back().push_back(icon.get());
        allMaskSelector.push_back(std::move(icon));
    }
    // Back to the first page at once, the snapping off for a moment so it does not pull elsewhere.
    scrollSnap = false;
    scrollRect.SetPageCount(static_cast<int>(pages.size()));
    scrollRect.SetPage(0, false, false);
    // Cancels the timer of an earlier rebuild, which could otherwise turn the snapping back on too
    // soon.
    StopCoroutine("EnableScrollSnap");
    // The screen is passed as a parameter rather than captured: the coroutine frame keeps its
    // parameters, while captures would vanish with the temporary lambda at the end of this
    // statement.
    StartCoroutine(
        [](MaskGUIScript& self) -> engine::Routine {
            co_await engine::WaitForSeconds{0.01f};
            self.EnableScrollSnap();
        }(*this),
        "EnableScrollSnap");
}

std::vector<int> MaskGUIScript::PageSizes() const {
    std::vector<int> sizes;
    for (const auto& page : pages) sizes.push_back(static_cast<int>(page.size()));
    return sizes;
}

// Mask number and tab are saved together because the number only has meaning within its tab. The
// match's mask number changes at once as well, so the choice does not wait for a reload.
void MaskGUIScript::OnSelectClick(int maskNumber) {
    if (!HasMasks()) return;
    *playerMaskNo_ = maskNumber;
    prefs_.Set(kPlayerMask, maskNumber);
    prefs_.Set(kTabIndex, maskManager_->tabIndex);
    preview_.eyes = false;
    preview_.SetSnakeMaskOnDisplay(maskManager_->GetMask(maskNumber, maskManager_->masks), maskManager_->tabIndex, false);
}

void MaskGUIScript::OnSelectNoMask() {
    if (!HasMasks()) return;
    *playerMaskNo_ = -1;
    prefs_.Set(kPlayerMask, -1);
    // The eyes and the tint are set after this call because it hides the eyes and recolours the
    // head itself. The saved tab is left alone: a mask of -1 is enough for the preview to start
    // with the plain head.
    preview_.SetSnakeMaskOnDisplay(std::nullopt, maskManager_->tabIndex, true);
    preview_.eyes = true;
    preview_.ChangeMaskColorAsFirstColor();
}

void MaskGUIScript::SetMask(int maskId, int tabIndex) {
    if (!HasMasks()) return;
    prefs_.Set(kPlayerMask, maskId);
    prefs_.Set(kTabIndex, tabIndex);
    preview_.eyes = false;
    preview_.SetSnakeMaskOnDisplay(maskManager_->GetMask(maskId, maskManager_->masks), maskManager_->tabIndex, false);
}

void MaskGUIScript::ShowLockedProMask(int maskID) {
    if (game_ == nullptr) return;
    const std::string text = AchievementManager::LockedProMaskText(game_->strings, maskID);
    // The achievement manager may not exist, so its text is optional; the dialog is filled and
    // shown either way.
    if (AchievementManager::_instance != nullptr) AchievementManager::_instance->achivementUnlockText.text = text;
    game_->screens.dialogMessage.text = text;
    game_->screens.dialogBox.Show();
}

void MaskGUIScript::SignInForProMask(int maskID) {
    if (game_ == nullptr) return;
    // A player who is already signed in has nothing to gain from signing in again, so the
    // achievement text appears directly. The same text is the fallback when there is no service to
    // ask.
    if (game_->services.gameService.isSignedIn) {
        ShowLockedProMask(maskID);
        return;
    }
    GameService* service = GameService::current;
    if (service == nullptr) {
        ShowLockedProMask(maskID);
        return;
    }
    // The icons are not rebuilt here: a mask unlocked by the sign-in shows the next time the tab is built.
    service->Authenticate([this, alive = alive_, maskID](bool success) {
        // The reply can arrive after this screen is destroyed. The captured flag outlives the
        // screen and is checked before any member is touched.
        if (!*alive) return;
        game_->services.gameService.isSignedIn = success;
        if (success) {
            if (AchievementManager::_instance != nullptr) AchievementManager::_instance->UnlockAllProMasks();
        } else {
            ShowLockedProMask(maskID);
        }
    });
}

// Slots past the end of the tab are emptied and made fully transparent, so old pictures do not
// linger. With ten masks and currIndex 8, the first two slots are filled and the last two cleared.
void MaskGUIScript::FillStrip() {
    const int count = HasMasks() ? maskManager_->MaskCount() : 0;
    for (int i = 0; i < 4; ++i) {
        StripSlot& slot = showmasks[static_cast<std::size_t>(i)];
        if (currIndex + i < count) {
            slot.picture = maskManager_->GetMask(currIndex + i, maskManager_->masks);
            slot.color = Color::White();
        } else {
            slot.picture.reset();
            slot.color = Color{0, 0, 0, 0};
        }
    }
}

void MaskGUIScript::onLeftClick() {
    currIndex = std::max(0, currIndex - 4);
    FillStrip();
}

void MaskGUIScript::onRightClick() {
    const int count = HasMasks() ? maskManager_->MaskCount() : 0;
    // Stops when the next group of four would start past the last mask. With ten masks the index
    // goes 0, 4, 8 and then stays, since 12 is beyond 9; with no masks it never moves.
    if (currIndex + 4 > count - 1) return;
    currIndex += 4;
    FillStrip();
}

// Unscaled time lets the pages settle even while game time is slowed or paused.
void MaskGUIScript::Update() { scrollRect.Update(GetScene().time.unscaledDeltaTime); }
