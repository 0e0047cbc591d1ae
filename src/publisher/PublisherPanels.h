#pragma once
// The publisher's small panels and buttons: the "not enough" panel, the tip toast, the publisher's
// settings page and the pages it opens (e-mail contact, user agreement, privacy policy, identity
// check), the buttons that open them, and CloseWithDelay. Each panel follows one pattern: it
// registers for its opening event when created and starts hidden; the event shows it and binds its
// buttons; closing unbinds them and hides it; it unregisters when destroyed.
//
// One set per Game, made by the screens' builder. Main thread only.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventManager.h"
#include "core/Version.h"
#include "core/Widgets.h"
#include "engine/Behaviour.h"
#include "publisher/IdCard.h"
#include "publisher/PrivacyPolicyTool.h"

class GameContext;
class RateManager;
class ShareFacility;

// Hides `target` TotalTime seconds of game time after every time it is shown.
class CloseWithDelay final : public engine::Behaviour {
public:
    // `target` outlives the component; its onShow is taken.
    explicit CloseWithDelay(ui::Panel& target, float totalTime = 2.0f);
    void Update() override;

    float TotalTime;

private:
    ui::Panel& target_;
    float left_ = 0;
};

// The menu pages' close: shows the banner with "0" and lets the floating gifts spawn again, unless
// it is the egg shop's "NoBuyEggs" close while the mask screen exists.
void CloseBtn(std::string_view objectName, bool maskScreenExists, GameContext& game);

class PublisherPanels final : public engine::Behaviour, public IClientEventListener {
public:
    enum class Page { Setting, Email, UserAgreement, PrivacyPolicy, IdCard };
    static constexpr std::array<Page, 5> kPages = {Page::Setting, Page::Email, Page::UserAgreement, Page::PrivacyPolicy,
                                                   Page::IdCard};
    static constexpr double kTipSeconds = 2.0;  // real seconds the tip toast stays up

    // All outlive the panels. `channel` decides the e-mail button and the agreement texts.
    PublisherPanels(GameContext& game, ShareFacility& share, RateManager& links, StoreChannel channel);

    void OnCreate() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

    // The name of a page's panel ("UiCanvas_SettingPanel", ...).
    [[nodiscard]] static std::string_view NameOf(Page page);
    [[nodiscard]] bool IsOpen(Page page) const { return pages_[Index(page)].active; }
    void Open(Page page);
    void Close(Page page);

    // ---- The "not enough" panel ----
    ui::Panel notEnough;
    ui::Button CloseBtn_NotEnough;
    ui::Button AdBtn;
    void OnClickCloseNotEnough();

    // ---- The buttons that open the pages ----
    ui::Button BtnSetting;
    ui::Button EmailButton;
    ui::Button PrivacyPolicyButton;
    ui::Button UserAgreementButton;
    ui::Button MoreGame;
    ui::Button IdCardButton;
    // Each page's close control ("CloseButton_SettingPanel", "Btn_Close_UserPanel", ...).
    std::array<ui::Button, 5> closeButtons;

    // ---- The e-mail page ----
    static constexpr std::string_view kEmailAddress = "support@quillorn.example";
    ui::Button copyEmailButton;
    ui::Panel emailCopied;  // "copied", hidden again by CloseWithDelay

    // ---- The agreement and privacy pages: the texts, loaded before the first opens ----
    PrivacyPolicyTool texts;
    // The first paragraph shown of each document page, and the buttons that move it.
    int firstParagraph = 0;
    ui::Button previousButton;
    ui::Button nextButton;
    [[nodiscard]] const std::vector<std::string>& Document(Page page) const;
    static constexpr int kParagraphsShown = 4;

    // ---- The identity check ----
    IdCard idCard;
    ui::TextInput idInput;
    ui::Button idField;  // where the field is pressed; it takes the focus
    ui::Button checkButton;

    [[nodiscard]] StoreChannel Channel() const { return channel_; }

private:
    [[nodiscard]] static constexpr std::size_t Index(Page page) { return static_cast<std::size_t>(page); }
    void Bind(Page page);

    GameContext& game_;
    ShareFacility& share_;
    RateManager& links_;
    StoreChannel channel_;
    std::array<ui::Panel, 5> pages_{};
};
