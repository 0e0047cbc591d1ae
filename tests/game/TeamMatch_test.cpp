/*
 * Plays team matches through a real game, from the team window to the game-over panel and back
 * home, and checks teams, colours, screens and mode on the way. The fixture sets up a fresh game
 * for the tests, which act by clicking buttons or calling the manager and then let game time pass
 * with RunUntil or Seconds. The steps depend on order: a size is clicked once the window has been
 * opened, and the player is killed before replay or home is pressed. Bots join over several
 * seconds, so team sets are compared after a wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DuelMatch.h"
#include "customisation/SkinManager.h"
#include "engine/World.h"
#include "core/EventManager.h"
#include "snake/Components.h"

namespace {

// Counts one type of client event for as long as the object lives: the constructor registers
// `this` and the destructor takes the same address out again. A copy would not be registered, so
// keep it as a plain local.
struct EventCount : IClientEventListener {
    explicit EventCount(ClientEventType t) : type(t) {
        GlobalObject<EventManager>::Instance().RegisterClientEventListener(type, this);
    }
    ~EventCount() override { GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(type, this); }
    void OnClientEventHandler(ClientEventType, const ClientEventParam&) override { ++count; }
    ClientEventType type;
    int count = 0;
};

struct TeamMatchTest : testing::Test {
    // Must stay above the next member, which is initialised from it: members are built in
    // declaration order and destroyed in reverse.
    Game game{GameOptions{}};
    DuelMatch m{game};

    // The teams of the living bots (the baby companion has none).
    [[nodiscard]] std::set<std::string> BotTeams() const {
        // A set drops duplicates, so comparing it shows which teams have a living bot, not how
        // many bots each team has.
        std::set<std::string> teams;
        for (const ECSSnake* s : m.Others())
            if (s->snakeName != "BabySnake") teams.insert(s->team);
        return teams;
    }
    // Plays the team button and the window's button for `three` teams, until the player is in.
    void StartTeamMatch(bool three) {
        // 3 leads to the team window, while 1, used further down, starts a classic match at once.
        // The ASSERT macros return from this helper alone, which is why it is void; the calling
        // test carries on.
        m.gm.ShowFreeSkinPanel(3);
        ASSERT_TRUE(m.gm.screens.teamModeCanvas.active);
        (three ? m.teams.play3x3Button : m.teams.play2x2Button).Click();
        ASSERT_TRUE(m.RunUntil([&] { return m.gm.isPlayerActive; }, 3));
    }
    void KillPlayerAndWait() {
        m.KillPlayer();
        ASSERT_TRUE(m.RunUntil([&] { return !m.gm.isPlayerActive; }, 1));
        ASSERT_TRUE(m.gm.screens.gameOverCanvas.active);
    }
};

TEST_F(TeamMatchTest, TheTeamButtonOpensTheWindowAndEachSizeFillsItsTeamsWithThePlayerInTeamA) {
    struct Case {
        bool three;
        TeamMode mode;
        std::set<std::string> teams;
    };
    const Case cases[] = {{false, TeamMode::_2x2, {"A", "B"}}, {true, TeamMode::_3x3, {"A", "B", "C"}}};
    int interstitials = 0, bannersHidden = 0;
    m.gm.services.ads.ShowInterstitial = [&] { ++interstitials; };
    m.gm.services.ads.HideBanner = [&] { ++bannersHidden; };
    EventCount rewardsGone(ClientEventType::DestroyItemReward);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.three ? "3x3" : "2x2");
        // The counters run on across both sizes, so each case compares with its own starting
        // values.
        const int interstitialsBefore = interstitials, hiddenBefore = bannersHidden, goneBefore = rewardsGone.count;
        m.gm.ShowFreeSkinPanel(3);
        EXPECT_TRUE(m.gm.screens.teamModeCanvas.active);
        EXPECT_EQ(interstitials, interstitialsBefore + 1);
        EXPECT_GT(bannersHidden, hiddenBefore);
        EXPECT_GT(rewardsGone.count, goneBefore);
        EXPECT_FALSE(m.gm.isPlayerActive) << "nothing starts before a size is chosen";

        (c.three ? m.teams.play3x3Button : m.teams.play2x2Button).Click();
        EXPECT_FALSE(m.gm.screens.teamModeCanvas.active);
        EXPECT_TRUE(m.gm.screens.loadingGUI.active);
        EXPECT_TRUE(m.gm.IsTeamMode());
        EXPECT_EQ(m.gm.teamMode, c.mode);
        ASSERT_TRUE(m.RunUntil([&] { return m.gm.isPlayerActive; }, 3));
        EXPECT_FALSE(m.gm.screens.loadingGUI.active);
        EXPECT_TRUE(m.gm.screens.scoreboardCanvas_Team.active);
        EXPECT_FALSE(m.gm.screens.scoreboardCanvas.active);

        ECSSnake& player = m.Player();
        EXPECT_EQ(player.team, "A");
        EXPECT_EQ(game.world.Get<SnakeHeadData>(player.snakeHead).teamId, 0);
        const std::shared_ptr<ColorTemplate> teamA = SkinManager::_instance->GetTeamBasedColorTemplate("A");
        ASSERT_TRUE(player.colorTemplate);
        // Team A's colours in a lighter tint: the player is never dressed like a teammate.
        EXPECT_EQ(player.colorTemplate->colors, SnakeSpawner::PlayerTeamTemplate(*teamA)->colors);

        m.Seconds(8);
        EXPECT_EQ(BotTeams(), c.teams);
        for (const auto& s : SnakeSpawner::Instance->snakes) {
            // Teammates from A are deliberately not skipped: the lighter tint has to keep the
            // player apart from them as well as from the other teams.
            if (!s || s->isPlayerSnake || s->isDestroyed || game.world.Has<BabySnakeData>(s->snakeHead)) continue;
            EXPECT_FALSE(SnakeSpawner::SharesColor(*s->colorTemplate, *player.colorTemplate)) << s->snakeName << " of " << s->team;
        }
        // The match has to end and the menu has to come back before the next size can be tried in
        // the same game.
        KillPlayerAndWait();
        m.gm.OnGameOverPlayButton_2();
        m.Seconds(3);
        EXPECT_FALSE(m.gm.IsTeamMode()) << "home returns to classic";
        ASSERT_TRUE(m.gm.screens.mainMenuCanvas.active);
    }
}

TEST_F(TeamMatchTest, PlayingAgainStaysInTeamModeAndHomeReturnsToClassic) {
    StartTeamMatch(true);
    for (int replay = 0; replay < 2; ++replay) {
        SCOPED_TRACE(replay);
        KillPlayerAndWait();
        m.gm.OnReplayButtonPressed();
        ASSERT_TRUE(m.RunUntil([&] { return m.gm.isPlayerActive; }, 3));
        EXPECT_TRUE(m.gm.IsTeamMode());
        EXPECT_EQ(m.gm.teamMode, TeamMode::_3x3);
        EXPECT_EQ(m.Player().team, "A");
        EXPECT_TRUE(m.gm.screens.scoreboardCanvas_Team.active);
        m.Seconds(6);
        EXPECT_EQ(BotTeams(), (std::set<std::string>{"A", "B", "C"}));
    }

    KillPlayerAndWait();
    m.gm.OnGameOverPlayButton_2();
    m.Seconds(3);
    EXPECT_EQ(m.gm.gameMode, GameMode::Normal);
    m.Seconds(3);
    // The expected set has one element, so this also needs a living bot: with none, the set would
    // be empty and the check would fail.
    EXPECT_EQ(BotTeams(), (std::set<std::string>{""})) << "the classic population has no teams";
    ASSERT_TRUE(m.gm.screens.mainMenuCanvas.active);
    m.gm.ShowFreeSkinPanel(1);
    ASSERT_TRUE(m.gm.isPlayerActive);
    EXPECT_EQ(m.Player().team, "");
    EXPECT_TRUE(m.gm.screens.scoreboardCanvas.active);
    EXPECT_FALSE(m.gm.screens.scoreboardCanvas_Team.active);
}

TEST_F(TeamMatchTest, EachTeamMatchShufflesTheTeamColoursAndThePlayerWearsTeamAsTemplate) {
    std::set<std::vector<std::string>> orders;
    // Writes the colours of A, B and C as text, so two matches give the same entry only if all
    // three teams have the same colours. The separators matter: without them 1,12 and 11,2 would
    // both read 112.
    auto order = [] {
        std::vector<std::string> names;
        for (const char* team : {"A", "B", "C"}) {
            std::string name;
            for (const Color& c : SkinManager::_instance->GetTeamBasedColorTemplate(team)->colors)
                name += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ";";
            names.push_back(name);
        }
        return names;
    };
    for (int match = 0; match < 6; ++match) {
        SCOPED_TRACE(match);
        if (match == 0) {
            StartTeamMatch(false);
        } else {
            // The window again from the game-over panel's way home is slow; the window itself is enough.
            KillPlayerAndWait();
            m.gm.OnGameOverPlayButton_2();
            m.Seconds(3);
            m.teams.OpenTeamModeWindow();
            m.teams.play2x2Button.Click();
            ASSERT_TRUE(m.RunUntil([&] { return m.gm.isPlayerActive; }, 3));
        }
        orders.insert(order());
        EXPECT_EQ(m.Player().colorTemplate->colors,
                  SnakeSpawner::PlayerTeamTemplate(*SkinManager::_instance->GetTeamBasedColorTemplate("A"))->colors);
    }
    // If the six possible orders are equally likely, six matches agree by chance with probability
    // (1/6)^5, about 1 in 7776.
    EXPECT_GT(orders.size(), 1u) << "six shuffles of three templates all gave the same order";
}

} // namespace
