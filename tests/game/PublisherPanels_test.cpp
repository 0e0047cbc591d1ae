// The publisher's panels through a whole Game: the survival tip that holds the match, the
// trial-skin offer before a mode, the identity check and the settings pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "engine/Components.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/UiCanvas_TipPanel.h"
#include "progress/KavenTool.h"
#include "publisher/AdPlaceholders.h"
#include "publisher/PublisherPanels.h"
#include "publisher/PublisherSdkInterface.h"
#include "publisher/SDKManager.h"
#include "publisher/UiCanvas_SkinPanel.h"
#include "snake/SnakeSpawner.h"

namespace {

using E = ClientEventType;

// Works the publisher's panels of a whole game from two sides: events raised on the shared event
// manager, and named controls pressed on the screen stack. The results are read from the panels
// found in the scene, from the preferences and, through a listening Seen, from the events the
// panels raise in turn. The event manager, the SDK manager and KavenTool are reached as globals
// and not through the game object, so a test sets the values it relies on. Time passes one frame
// at a time, with 30 frames to the second.
void Raise(E type, const ClientEventParam& param = EmptyClientEventParam()) {
    GlobalObject<EventManager>::Instance().DispatchClientEvent(type, param);
}

// The order in which the events of `types` were raised, with the stored mask at each.
struct Seen : IClientEventListener {
    // The loop goes over the member, because the parameter has been moved from by then.
    explicit Seen(std::vector<E> watched, const engine::PlayerPrefs& p) : types(std::move(watched)), prefs(p) {
        for (const E t : types) GlobalObject<EventManager>::Instance().RegisterClientEventListener(t, this);
    }
    // The manager was given a bare pointer to this object, so it must be taken back before the
    // object goes away, or the next event would reach a dead listener.
    ~Seen() override {
        for (const E t : types) GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(t, this);
    }
    void OnClientEventHandler(E type, const ClientEventParam&) override {
        events.push_back(type);
        // Kept in step with the list of events: the entry at an index is the mask stored at the
        // moment that event arrived.
        masksAtEvent.push_back(prefs.Get(kPlayerMask));
    }
    std::vector<E> types;
    // A reference, so the game must outlive the listener, and each event reads the preferences as
    // they are then.
    const engine::PlayerPrefs& prefs;
    std::vector<E> events;
    std::vector<int> masksAtEvent;
};

struct PanelsTest : testing::Test {
    Game game{GameOptions{}};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Frame();
    }
    // Reads the head's position from the entity world and returns a copy, so an earlier position
    // can be compared with a later one. It needs a living player snake and so works only during a
    // match.
    [[nodiscard]] engine::float3 PlayerHead() const {
        return game.world.Get<engine::Translation>(SnakeSpawner::Instance->playerSnake->snakeHead).value;
    }
    // Past the loading screen of the start, on the home screen.
    void Home() {
        // Gives up after 300 frames, ten seconds, so a start that hangs fails the check below
        // instead of running forever.
        for (int i = 0; i < 300 && Current() != "home"; ++i) game.Frame();
        ASSERT_EQ(Current(), "home");
    }
    [[nodiscard]] std::string Current() const {
        const Screen* s = game.screenStack.Current();
        return s != nullptr ? s->Name() : "";
    }
};

TEST_F(PanelsTest, TheSurvivalTipHoldsTheMatchUntilOneRealSecondAfterItCloses) {
    Home();
    // On a fresh game this starts the classic match without an offer, which the check on the
    // active player makes sure of.
    GameManager::instance->ShowFreeSkinPanel(1);
    Frames(10);
    ASSERT_TRUE(GameManager::instance->isPlayerActive);
    UiCanvas_TipPanel& tip = *game.scene.Find<UiCanvas_TipPanel>();

    Raise(E::OpenGameTip, {std::string("Congratulations, you survived 60 seconds!")});
    EXPECT_EQ(Current(), "tip");
    EXPECT_EQ(tip.TxtContent.text, "Congratulations, you survived 60 seconds!");
    EXPECT_EQ(game.scene.time.timeScale, 0);
    const engine::float3 held = PlayerHead();
    const double gameTime = game.scene.time.time;
    Frames(60);
    // Exact equality is meant: with the time scale at 0, two seconds of frames may not move the
    // head at all.
    EXPECT_EQ(PlayerHead().x, held.x);
    EXPECT_EQ(PlayerHead().z, held.z);
    EXPECT_EQ(game.scene.time.time, gameTime);

    ASSERT_TRUE(game.screenStack.Press("tip.close"));
    EXPECT_EQ(Current(), "match");
    // Still held for a second of real time after the close...
    for (int i = 0; i < 27; ++i) game.Frame();  // 0.9 s
    // The second after the close has to be counted in real time, since game time stands still at
    // scale 0 and would never end the wait.
    EXPECT_EQ(game.scene.time.timeScale, 0);
    EXPECT_EQ(PlayerHead().x, held.x);
    EXPECT_EQ(PlayerHead().z, held.z);
    // ...then the game runs and the snakes move again.
    Frames(6);
    // 27 + 6 = 33 frames, or 1.1 s after the close, just past the one second.
    EXPECT_EQ(game.scene.time.timeScale, 1);
    Frames(5);
    const engine::float3 moved = PlayerHead();
    // One changed coordinate is enough, since a snake moving along an axis keeps the other.
    EXPECT_TRUE(moved.x != held.x || moved.z != held.z);
    EXPECT_GT(game.scene.time.time, gameTime);
}

TEST_F(PanelsTest, TheFacadeRaisesTheTipAfterAMinuteOfPlayAndOnlyOneTipPanelLives) {
    auto& second = game.scene.Add<UiCanvas_TipPanel>(game);
    // The scene already has a tip panel, so the second one gives way and marks itself destroyed.
    EXPECT_TRUE(second.IsDestroyed());
    Home();
    KavenTool::IsStartTimer = true;  // a match is on
    SDKManager& sdk = SDKManager::Instance();
    // Half a minute is too short; the next step brings the total to 30 + 30.5 = 60.5 s, past the
    // minute, and the tip comes up.
    sdk.Step(30, 30);
    EXPECT_EQ(Current(), "home");
    sdk.Step(30.5f, 30.5f);
    EXPECT_EQ(Current(), "tip");
    EXPECT_EQ(game.scene.time.timeScale, 0);
}

TEST_F(PanelsTest, ClosingTheTrialSkinInADuelStartsTheDuelAndAClaimAppliesTheMaskFirst) {
    Home();
    // Answers for the network itself, so the result does not depend on the machine the test runs
    // on.
    SDKManager::Instance().networkReachable = [] { return true; };
    // The order matters: the round that closes goes first, because it expects an early opening,
    // with no claim on show.
    for (const bool claim : {false, true}) {
        SCOPED_TRACE(claim);
        // The starts of the other modes are watched too, so the comparison below proves that the
        // duel was started once and nothing else was.
        Seen seen({E::ShowDuelMode, E::GameStart, E::ShowTeamMode}, game.prefs);
        KavenTool::GameMode = 2;
        // Both rounds begin without a mask, so a mask found later can only come from this round's
        // claim.
        game.prefs.Set(kPlayerMask, -1);
        Raise(E::OpenFreeSkinPanel);
        ASSERT_EQ(Current(), "freeskin");
        UiCanvas_SkinPanel& skin = *game.scene.Find<UiCanvas_SkinPanel>();
        ASSERT_TRUE(skin.Offered().has_value());
        if (claim) {
            // An early opening hides the claim; ticking the toggle brings it up.
            if (!skin.BtnClaim.active) { ASSERT_TRUE(game.screenStack.Press("freeskin.toggle")); }
            ASSERT_TRUE(game.screenStack.Press("freeskin.claim"));
            EXPECT_TRUE(seen.events.empty()) << "nothing starts before the video ends";
            game.scene.Find<AdPlaceholders>()->Close(AdPlaceholders::Kind::RewardVideo);
            EXPECT_EQ(game.prefs.Get(kPlayerMask), KavenTool::CurrentId);
            EXPECT_EQ(game.prefs.Get(kTabIndex), KavenTool::TableIndex);
            ASSERT_EQ(seen.masksAtEvent.size(), 1u);
            // The mask must already be stored when the duel is announced; applied any later, the
            // duel would start without it.
            EXPECT_EQ(seen.masksAtEvent[0], KavenTool::CurrentId);
        } else {
            // The first openings ever offer only the close.
            EXPECT_FALSE(skin.BtnClaim.active);
            ASSERT_TRUE(game.screenStack.Press("freeskin.close"));
            EXPECT_EQ(game.prefs.Get(kPlayerMask), -1);
        }
        EXPECT_EQ(seen.events, std::vector<E>{E::ShowDuelMode});
        EXPECT_FALSE(skin.panel.active);
        // 150 frames are five seconds, and the 120 after the way home are four; the next round
        // needs the home screen again.
        Frames(150);  // through the duel's opening and back home for the next round
        GameManager::instance->OnGameoverGoToHome();
        Frames(120);
    }
}

TEST_F(PanelsTest, AVideoThatDoesNotFinishLeavesTheOfferOpen) {
    Home();
    SDKManager::Instance().networkReachable = [] { return true; };
    // The call itself counts an opening, so three calls whose answers are dropped use up the
    // openings that offer only the close.
    for (int i = 0; i < 3; ++i) (void)KavenTool::CanShowToggle_Skin();  // past the first three openings
    Raise(E::OpenFreeSkinPanel);
    UiCanvas_SkinPanel& skin = *game.scene.Find<UiCanvas_SkinPanel>();
    ASSERT_TRUE(skin.BtnClaim.active);
    EXPECT_FALSE(skin.BtnClose.active);
    ASSERT_TRUE(game.screenStack.Press("freeskin.claim"));
    // Reports the video's result straight to the publisher interface; "0" stands for one that did
    // not finish.
    PublisherSdkInterface::Instance().OnRewardVideo("0");
    EXPECT_TRUE(skin.panel.active);
    EXPECT_EQ(game.prefs.Get(kPlayerMask), -1);
    // Unticking the toggle swaps the claim for the close.
    ASSERT_TRUE(game.screenStack.Press("freeskin.toggle"));
    EXPECT_TRUE(skin.BtnClose.active);
    EXPECT_FALSE(skin.BtnClaim.active);
}

TEST_F(PanelsTest, TheIdentityCheckGivesAVerdictAndKeepsNothing) {
    std::vector<std::string> log;
    game.logger.enabled = true;
    game.logger.SetSink([&](std::string_view line) { log.emplace_back(line); });
    Home();
    // The verdicts are keys of the string table, not the texts on screen. The rows cover right and
    // wrong check characters, wrong lengths, a letter among the first 17 and a last character that
    // is neither a digit nor X.
    const struct {
        std::string typed;
        const char* verdict;
    } cases[] = {
        {"11010519491231002X", "idcard.passed"},   // remainder 2: X
        {"11010519491231002x", "idcard.passed"},   // or x
        {"110105194912310029", "idcard.refused"},  // but no digit
        {"110105194912310022", "idcard.refused"},
        {"110105194912310011", "idcard.passed"},   // remainder 0: 1 only
        {"110105194912310010", "idcard.refused"},
        {"11010519491231001X", "idcard.refused"},
        {"11010519491231001", "idcard.length"},    // 17 characters
        {"", "idcard.length"},
        {"1101051949123100A1", "idcard.digits"},
        {"11010519491231001#", "idcard.last"},
        {"11010519491231001\xE4\xB8\x80", "idcard.length"},  // a Chinese character last: 18 characters, 20 bytes
    };
    // The weighted sum of these 17 digits is 167, and 167 mod 11 = 2, which calls for X. With a
    // last digit of 1 in place of 2, whose weight is 2, the sum is 165 and the remainder 0, which
    // calls for 1.
    ASSERT_EQ(IdCard::CheckCharacter("11010519491231002"), 'X');
    // The field takes 18 characters at most; a longer number cannot reach the check through it.
    EXPECT_EQ(IdCard::Check("1101051949123100111"), IdCard::Verdict::WrongLength);
    Raise(E::OpenSettingPanel);
    ASSERT_TRUE(game.screenStack.Press("pubsettings.idcard"));
    EXPECT_EQ(Current(), "idcard");
    PublisherPanels& panels = *game.scene.Find<PublisherPanels>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Empties the field, so nothing of the previous number stands in front of the next.
        panels.idInput.SetText("", false);
        // Pressing the field first is what directs the typed text into it.
        ASSERT_TRUE(game.screenStack.Press("idcard.number"));
        game.screenStack.TypeText(c.typed.c_str());
        ASSERT_TRUE(game.screenStack.Press("idcard.check"));
        EXPECT_EQ(panels.idCard.Output, c.verdict);
        EXPECT_TRUE(game.strings.Has(panels.idCard.Output));
        // Looks for the first 17 characters, so a logged number is found whatever its last
        // character. The empty entry must be skipped, as an empty text is found in any line.
        for (const std::string& line : log)
            if (c.typed.size() >= 6) { EXPECT_EQ(line.find(c.typed.substr(0, 17)), std::string::npos) << line; }
    }
    ASSERT_TRUE(game.screenStack.Press("idcard.close"));
    // Closing has to clear both the number that was checked and the text left in the field.
    EXPECT_TRUE(panels.idCard.ID.empty());
    EXPECT_TRUE(panels.idInput.Text().empty());
    EXPECT_EQ(Current(), "pubsettings");
}

TEST_F(PanelsTest, TheSettingsPagesOpenFromTheirButtonsAndTheDocumentsLoadBeforeTheFirstOpens) {
    Home();
    EXPECT_EQ(Current(), "home");
    ASSERT_TRUE(game.screenStack.Press("publisher.settings"));
    EXPECT_EQ(Current(), "pubsettings");
    PublisherPanels& panels = *game.scene.Find<PublisherPanels>();
    // The expectations come from the rules of the channel in use, so the test holds for a channel
    // with or without the button and the texts.
    EXPECT_EQ(panels.EmailButton.active, RulesOf(panels.Channel()).showsEmailButton);
    EXPECT_FALSE(panels.texts.loaded);
    const bool hasTexts = RulesOf(panels.Channel()).agreementTexts != AgreementTexts::None;
    for (const char* page : {"agreement", "privacy"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(game.screenStack.Press(std::string("pubsettings.") + page));
        EXPECT_EQ(Current(), page);
        // The first page opened loads the texts, and they are still loaded when the second one
        // opens. A channel without texts keeps this false and both documents empty.
        EXPECT_EQ(panels.texts.loaded, hasTexts);
        EXPECT_EQ(!panels.Document(page[0] == 'p' ? PublisherPanels::Page::PrivacyPolicy
                                                 : PublisherPanels::Page::UserAgreement)
                       .empty(),
                  hasTexts);
        EXPECT_EQ(game.screenStack.Back(), BackResult::Closed);
        EXPECT_EQ(Current(), "pubsettings");
    }
    // The settings page's close shows the banner and lets the gifts spawn again.
    Seen seen({E::StartSpawnItemReward}, game.prefs);
    // The listener was registered just before, so the single event counted comes from this close.
    ASSERT_TRUE(game.screenStack.Press("pubsettings.close"));
    EXPECT_EQ(seen.events.size(), 1u);
    EXPECT_EQ(Current(), "home");
    // The settings button hides and shows itself on its two events.
    Raise(E::HidenSetingBtn);
    EXPECT_FALSE(game.screenStack.Press("publisher.settings"));
    Raise(E::ShowSettingBtn);
    EXPECT_TRUE(game.screenStack.Press("publisher.settings"));
}

TEST_F(PanelsTest, ATipGoesUpOnTheToastForTwoSecondsAndTheNotEnoughPanelCloses) {
    Home();
    Raise(E::ShowTip, {std::string("hello")});
    const Screen* toast = game.screenStack.Find("toast");
    ASSERT_NE(toast, nullptr);
    // The game is still at home, so this returns without running a frame. If the toast became the
    // current screen, the loop would run until it was gone and the next check would fail.
    Home();
    EXPECT_TRUE(toast->IsUp());
    Frames(40);
    EXPECT_TRUE(toast->IsUp());
    // 40 frames are about 1.3 s and 70 are about 2.3 s, one on each side of the two seconds.
    Frames(30);
    EXPECT_FALSE(toast->IsUp());

    Raise(E::ShowNotEnoughMoneyPanel);
    EXPECT_EQ(Current(), "notenough");
    ASSERT_TRUE(game.screenStack.Press("notenough.close"));
    EXPECT_EQ(Current(), "home");
}

} // namespace

namespace {

// What the first seconds of a classic match look like: the player's head and every bot's name.
std::vector<std::string> FirstSecondsOfAMatch(bool offerFirst) {
    // Each call has a game of its own, so two calls share no scene, world or preferences.
    Game game{GameOptions{}};
    if (offerFirst) game.prefs.Set(kSkinPanelCount, 3);  // the next press is a fourth one
    for (int i = 0; i < 300 && (game.screenStack.Current() == nullptr || game.screenStack.Current()->Name() != "home"); ++i)
        game.Frame();
    // The ASSERT forms cannot be used in a function that returns a value, so failures here are
    // recorded and the run goes on.
    EXPECT_TRUE(game.screenStack.Press("home.classic"));
    if (offerFirst) {
        EXPECT_EQ(game.screenStack.Current()->Name(), "freeskin");
        EXPECT_TRUE(game.screenStack.Press("freeskin.close"));
    }
    for (int i = 0; i < 90; ++i) game.Frame();
    std::vector<std::string> seen;
    for (const auto& s : SnakeSpawner::Instance->snakes)
        if (s) seen.push_back(s->snakeName);
    const engine::float3 head = game.world.Get<engine::Translation>(SnakeSpawner::Instance->playerSnake->snakeHead).value;
    // The position is turned into text with six decimals, so it is compared to that precision,
    // together with the names.
    seen.push_back(std::to_string(head.x) + "," + std::to_string(head.z));
    return seen;
}

TEST(TrialSkinOffer, ShowingTheOfferBeforeAMatchLeavesTheMatchAsItWouldHaveBeen) {
    // The two lists match only if the start of a match is repeatable and the offer changes nothing
    // it depends on, such as the order of random draws.
    EXPECT_EQ(FirstSecondsOfAMatch(true), FirstSecondsOfAMatch(false));
}

} // namespace
