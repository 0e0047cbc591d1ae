/*
 * Plays whole matches on the fixture's virtual clock and checks what the spawner leaves in its
 * three places of record: the slot table of snakes, the entities in the world and the material
 * table. A test typically spawns snakes, runs frames so that dissolving, cooldowns and routines
 * can happen, and then compares the snake object with the components on its head. Destroying a
 * snake just marks it, so its slot and its own materials come free some frames later, and tests
 * wait for that before counting again. The last tests cover colours: snakes wear copies of
 * templates, and bots are kept out of the player's colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SnakeFixture.h"
#include "customisation/LooknFeelDisplay.h"
#include "customisation/SkinManager.h"
#include "core/PrefKeys.h"

using engine::float3;

namespace {

// Each call makes a separate template object, so two snakes given equal colours share no template
// and what they do share must come from the material cache.
std::shared_ptr<ColorTemplate> Colours(std::vector<Color> colors) {
    return std::make_shared<ColorTemplate>(ColorTemplate{"test", std::move(colors)});
}

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

} // namespace

// With 200 points the snake has 10 pieces, and the trail holds one element more, for the head. The
// point and piece figures in these tests agree with one piece per full 19 points: 200 / 19 gives
// 10.
TEST_F(SnakeTest, ThePlayerStartsAtAStartPointWithItsBody) {
    game.prefs.Set(kPlayerName, "Ana");
    spawner.SpawnPlayer();
    ASSERT_TRUE(spawner.playerSnake);
    const ECSSnake& player = *spawner.playerSnake;
    EXPECT_TRUE(spawner.isGameStarted);
    EXPECT_EQ(player.snakeName, "Ana");
    EXPECT_EQ(player.points, 200);
    EXPECT_EQ(Parts(player), 10);
    EXPECT_EQ(Trail(player).size(), 11u);
    EXPECT_EQ(spawner.lastPoints, 200);
    // This must stop the test on a negative index, because the cast to std::size_t below would
    // turn it into a huge one and read outside the list.
    ASSERT_GE(spawner.chosenPlayerSpawnPoint, 0);
    EXPECT_EQ(Position(player.snakeHead),
              spawner.playerSpawnPoints[static_cast<std::size_t>(spawner.chosenPlayerSpawnPoint)].position);
    EXPECT_TRUE(world.Has<PlayerData>(player.snakeHead));
    EXPECT_FALSE(world.Has<SnakeHeadTargetData>(player.snakeHead));
    EXPECT_FLOAT_EQ(Head(player).headDiff, 0.35f);
    EXPECT_FLOAT_EQ(player.MOVlerpTime, 0.45f);  // the parameter object starts at speedMultiplier 2
    EXPECT_EQ(Head(player).speedMultiplier, 1);
    EXPECT_TRUE(CheckSnakeInvariants(world, player).empty()) << CheckSnakeInvariants(world, player);
    Frames(60);
}

// 18 points is one short of a first piece. The head then stands in as the last piece, both in the
// component and on the snake object, so code that looks for the tail still finds an entity. Moving
// must not lengthen the one-element trail either.
TEST_F(SnakeTest, ASnakeWithoutPiecesHasAOneElementTrailAndIsItsOwnTail) {
    StartWithoutFood();
    const auto snake = Bot(18);
    ASSERT_TRUE(snake);
    EXPECT_EQ(Parts(*snake), 0);
    EXPECT_EQ(Trail(*snake).size(), 1u);
    EXPECT_EQ(world.Get<SnakeLastPartData>(snake->snakeHead).lastPiece, snake->snakeHead);
    EXPECT_EQ(snake->lastPiece, snake->snakeHead);
    Frames(30);
    EXPECT_EQ(Trail(*snake).size(), 1u);
}

TEST_F(SnakeTest, BotAndBabyHeadsCarryASteeringTargetAndASensor) {
    spawner.SpawnPlayer();
    spawner.SpawnBabySnake();
    const auto bot = Bot(150);
    std::shared_ptr<ECSSnake> baby;
    // The baby is found by its component in the slot table, as the spawn call above hands nothing
    // back to the test.
    for (const auto& s : spawner.snakes)
        if (s && world.Has<BabySnakeData>(s->snakeHead)) baby = s;
    ASSERT_TRUE(baby);
    EXPECT_TRUE(Head(*baby).isBabySnake);
    for (const ECSSnake* s : {bot.get(), baby.get()}) {
        ASSERT_TRUE(world.Has<SnakeHeadTargetData>(s->snakeHead));
        // The links run both ways: the head's target data names the sensor entity in ai, and the
        // sensor's headTargetData names the head again. Both ends must carry the same snake and
        // team ids.
        const SnakeHeadTargetData& target = Target(*s);
        EXPECT_EQ(target.foodTarget, float3{});
        EXPECT_FALSE(target.isReachedPosition);
        const auto* ai = world.TryGet<AIData>(target.ai);
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->snakeId, s->snakeId);
        EXPECT_EQ(ai->teamId, Head(*s).teamId);
        EXPECT_EQ(ai->headTargetData, s->snakeHead);
        EXPECT_EQ(ai->isBabySnake, s == baby.get());
    }
    // Every head, the player's too, has a food detector riding on it.
    int detectors = 0;
    world.View<const FoodDetectData>().Each([&](const FoodDetectData& d) {
        ++detectors;
        EXPECT_TRUE(world.Has<SnakeHeadData>(d.headTargetData));
    });
    // One detector each for the player, the baby and the bot.
    EXPECT_EQ(detectors, 3);
}

// In a classic match a head's teamId is the snake's own id, which makes each snake a side of its
// own. In a team match letter A becomes 0 and B becomes 1. The baby is the exception to the
// classic rule: its head takes the player's teamId, not its own snakeId.
TEST_F(SnakeTest, SidesFollowTheTeamLetterAndTheBabyTakesItsPlayersSide) {
    struct Case {
        const char* name;
        bool teamMatch;
        const char* botTeam;
    };
    for (const Case c : {Case{"classic", false, ""}, Case{"team", true, "B"}}) {
        SCOPED_TRACE(c.name);
        spawner.DestroyAllSnakes();
        Frames(10);  // the dead dissolve one a frame
        // The flag is captured by value because the callback stays in the spawner after this
        // round's c has gone.
        spawner.isTeamMode = [t = c.teamMatch] { return t; };
        spawner.SpawnPlayer();
        spawner.SpawnBabySnake();
        const auto bot = Bot(150, {100, 0, 100}, c.botTeam);
        ASSERT_TRUE(bot);
        const ECSSnake& player = *spawner.playerSnake;
        EXPECT_EQ(player.team, c.teamMatch ? "A" : "");
        EXPECT_EQ(Head(player).teamId, c.teamMatch ? 0 : player.snakeId);
        EXPECT_EQ(Head(*bot).teamId, c.teamMatch ? 1 : bot->snakeId);
        // The snake object and its head differ here: without a team the object's teamId stays -1,
        // while the head's holds the snake id.
        EXPECT_EQ(bot->teamId, c.teamMatch ? 1 : -1);
        int babies = 0;
        for (const auto& s : spawner.snakes) {
            if (!s || !world.Has<BabySnakeData>(s->snakeHead)) continue;
            ++babies;
            EXPECT_EQ(Head(*s).teamId, Head(player).teamId);
        }
        EXPECT_EQ(babies, 1);
        EXPECT_TRUE(CheckAll("spawn"));
    }
}

// The head is index 0 and the pieces run from 1 to 10. With three colours piece 3 is red again,
// and piece 10 is green because 10 % 3 is 1.
TEST_F(SnakeTest, TheHeadWearsTheFirstColourAndPieceIColourIModuloTheCount) {
    const auto snake = spawner.CreateNewSnake(200, "bot", {50, 0, 50}, Colours({kRed, kGreen, kBlue}), std::nullopt,
                                              false, "", false);
    ASSERT_TRUE(snake);
    ASSERT_EQ(snake->colorTempMats.size(), 3u);
    const auto body = Body(*snake);
    for (std::size_t i = 0; i < body.size(); ++i)
        EXPECT_EQ(BallMaterial(body[i]), snake->colorTempMats[i % 3]->id) << "piece " << i;
    // The counter runs on with the pieces and is not wrapped to the palette: it is 10 here, not 1.
    EXPECT_EQ(snake->nextColor, 10);
    // Each piece's ball is drawn just below the one ahead of it.
    const auto ballHeight = [&](engine::Entity e) {
        return Position(world.Get<SnakeBallColorData>(e).snakeBallEntity).y;
    };
    // The head's ball lies clearly on top at 0.1, while piece 3 at -0.003 fits a step of one
    // thousandth per index. Distinct heights settle which ball covers which where they overlap.
    EXPECT_FLOAT_EQ(ballHeight(body[0]), 0.1f);
    EXPECT_FLOAT_EQ(ballHeight(body[3]), -0.003f);
}

// A ball material belongs to a colour and is shared, while the glow belongs to one snake and so
// does a mask made from a picture. A snake without a picture uses the spawner's common mask base,
// which must outlive it.
TEST_F(SnakeTest, SnakesOfOneColourShareItsMaterialAndADeadSnakeReleasesOnlyItsOwn) {
    StartWithoutFood();
    const auto masked = spawner.CreateNewSnake(150, "a", {100, 0, 0}, Colours({kRed, kGreen}), MaskPicture{2, 5},
                                               false, "", false);
    const auto plain = spawner.CreateNewSnake(150, "b", {-100, 0, 0}, Colours({kGreen, kRed}), std::nullopt, false,
                                              "", false);
    ASSERT_TRUE(masked && plain);
    // The two templates list the same colours in opposite order, so a match here shows that the
    // lookup goes by colour and not by position.
    EXPECT_EQ(masked->colorTempMats[0], plain->colorTempMats[1]);
    EXPECT_EQ(masked->colorTempMats[1], plain->colorTempMats[0]);
    EXPECT_NE(masked->sprintMat, plain->sprintMat);
    EXPECT_FALSE(masked->defaultMask);
    EXPECT_EQ(masked->maskMat->mask, (MaskPicture{2, 5}));
    EXPECT_TRUE(plain->defaultMask);
    EXPECT_EQ(plain->maskMat, spawner.maskMat);

    // The ids are copied out first, so the table can be asked about them whatever becomes of the
    // dead snake's own pointers.
    const MaterialId glow = masked->sprintMat->id, mask = masked->maskMat->id, red = masked->colorTempMats[0]->id;
    Dissolve(masked);
    EXPECT_FALSE(spawner.materials.IsLive(glow));
    EXPECT_FALSE(spawner.materials.IsLive(mask));
    EXPECT_TRUE(spawner.materials.IsLive(red));
    EXPECT_TRUE(spawner.materials.IsLive(plain->sprintMat->id));

    Dissolve(plain);
    EXPECT_TRUE(spawner.materials.IsLive(spawner.maskMat->id)) << "the shared mask base was released";
    // Both snakes that wore red are gone, yet its material stays live: the spawner's cache holds
    // it, not the wearers.
    EXPECT_TRUE(spawner.materials.IsLive(red));
}

// The loop asks for five snakes more than there are slots, spread on a ring of radius 300. A full
// table shows itself as -1 from the slot search and as a null snake from creation, so callers of
// either have to check.
TEST_F(SnakeTest, AFullTableCreatesNoSnakeAndNothingBreaks) {
    int created = 0;
    for (int i = 0; i < SnakeSpawner::kSnakeSlots + 5; ++i) {
        const float a = static_cast<float>(i) * 0.7f;
        if (Bot(150, {std::cos(a) * 300, 0, std::sin(a) * 300})) ++created;
    }
    EXPECT_EQ(spawner.GetEmptySnakeArrayPos(), -1);
    EXPECT_LE(created, SnakeSpawner::kSnakeSlots);
    EXPECT_EQ(spawner.GetSnakesRealCount(), SnakeSpawner::kSnakeSlots);
    EXPECT_EQ(Bot(150), nullptr);
    Frames(30);
    // With the rest of the table still taken, the one slot to come free must be the one that is
    // offered next.
    spawner.DestroySnake(*spawner.snakes[7]);
    Frames(3);
    EXPECT_EQ(spawner.GetEmptySnakeArrayPos(), 7);
}

// A zero position stands for "choose a place". Three outcomes count as right: more than 50 units
// from the player on the ground, a listed point more than 200 away, or the centre itself as the
// last resort.
TEST_F(SnakeTest, ABotAskedToStartAtTheCentreKeepsAwayFromThePlayer) {
    const auto player = Player(200, {0, 0, -60});
    game.Frame();  // the tracker goes to the player's head
    const float3 tracker = spawner.playerTracker.position;
    // This makes sure the frame has really moved the tracker off the origin. Otherwise the
    // distances below would be measured from the wrong place.
    ASSERT_GT(engine::Length(tracker), 1.0f);
    for (int i = 0; i < 30; ++i) {
        const auto bot = Bot(150, {});
        ASSERT_TRUE(bot);
        const float3 p = Position(bot->snakeHead);
        const bool farFromPlayer = engine::Distance(engine::XZ(p), engine::XZ(tracker)) > 50;
        const bool onFreePoint = std::any_of(spawner.aiSpawnPoints.begin(), spawner.aiSpawnPoints.end(), [&](const auto& sp) {
            return sp.position == p && engine::Distance(p, tracker) > 200;
        });
        EXPECT_TRUE(farFromPlayer || onFreePoint || p == float3{}) << p.x << ", " << p.z;
        EXPECT_LE(engine::Length(p), 350.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST_F(SnakeTest, SpawnPointsOnlyOfferFreePointsFarFromThePlayer) {
    spawner.aiSpawnPoints = {SpawnPoint{{0, 0, 250}}, SpawnPoint{{0, 0, -250}}};
    // Without a player every free point is a candidate.
    std::set<float> seen;
    // The two points share x and y, so z alone tells them apart, and forty draws make it
    // practically certain that both turn up. Passing no snake leaves a point free, or the second
    // draw onwards would run out of points.
    for (int i = 0; i < 40; ++i) seen.insert(spawner.GetRandomSpawnPoint(nullptr).z);
    EXPECT_EQ(seen, (std::set<float>{-250, 250}));

    Player(200, {0, 0, -100});
    // No frame runs here to move the tracker, so it is placed by hand. The point at z -250 is then
    // 150 away and too near, and the one at 250 is 350 away and stays.
    spawner.playerTracker.position = {0, 0, -100};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(spawner.GetRandomSpawnPoint(nullptr), (float3{0, 0, 250}));
    // A positive canSpawn is the time left until the point is free. With the other point too near
    // the player nothing remains, and the zero vector is the answer for "none".
    spawner.aiSpawnPoints[0].canSpawn = 3;
    EXPECT_EQ(spawner.GetRandomSpawnPoint(nullptr), float3{}) << "no point is free";
}

// The limits are exclusive: more than 5000 points costs 30 seconds and more than 1000 costs 20, so
// exactly 5000 still gets 20 and exactly 1000 gets 10.
TEST_F(SnakeTest, ATakenSpawnPointCoolsDownByTheSizeOfItsSnake) {
    struct Case {
        int points;
        float seconds;
    };
    for (const Case c : {Case{5001, 30}, Case{5000, 20}, Case{1001, 20}, Case{1000, 10}}) {
        SCOPED_TRACE(c.points);
        spawner.aiSpawnPoints = {SpawnPoint{{0, 0, 250}}};
        const auto bot = Bot(c.points, {200, 0, 0});
        ASSERT_TRUE(bot);
        // Passing a snake claims the point and starts its cooldown, unlike the calls with nullptr,
        // which merely look.
        EXPECT_EQ(spawner.GetRandomSpawnPoint(bot), (float3{0, 0, 250}));
        EXPECT_EQ(spawner.aiSpawnPoints[0].canSpawn, c.seconds);
        // Stops 0.2 s short of the end at 30 frames a second. For 10 seconds that is about 294
        // frames, with the point still taken. The 12 frames further down add 0.4 s and so pass the
        // end by 0.2 s.
        const int before = static_cast<int>((c.seconds - 0.2f) * 30);
        for (int i = 0; i < before; ++i) game.Frame();
        EXPECT_GT(spawner.aiSpawnPoints[0].canSpawn, 0.0f);
        EXPECT_EQ(spawner.GetRandomSpawnPoint(nullptr), float3{});
        for (int i = 0; i < 12; ++i) game.Frame();
        EXPECT_EQ(spawner.aiSpawnPoints[0].canSpawn, 0.0f);
        EXPECT_EQ(spawner.GetRandomSpawnPoint(nullptr), (float3{0, 0, 250}));
        spawner.DestroyAllSnakes();
        for (int i = 0; i < 5; ++i) game.Frame();
    }
}

TEST_F(SnakeTest, ASpawnPointIsFreedAtOnceWhenItsSnakeDies) {
    spawner.aiSpawnPoints = {SpawnPoint{{0, 0, 250}}};
    const auto bot = Bot(6000, {200, 0, 0});
    ASSERT_TRUE(bot);
    // Called for its side effect: 6000 points put the point on a 30 second cooldown. One second
    // later about 29 are left, so the zero after the death can't come from waiting.
    spawner.GetRandomSpawnPoint(bot);
    for (int i = 0; i < 30; ++i) game.Frame();
    EXPECT_GT(spawner.aiSpawnPoints[0].canSpawn, 25.0f);
    spawner.DestroySnake(*bot);
    for (int i = 0; i < 3; ++i) game.Frame();
    EXPECT_TRUE(bot->isDestroyed);
    EXPECT_EQ(spawner.aiSpawnPoints[0].canSpawn, 0.0f);
    // The test still holds the snake through bot, so the weak pointer can't have expired by
    // itself. It reads as expired because the point has let go of its snake.
    EXPECT_TRUE(spawner.aiSpawnPoints[0].snake.expired());
}

// Round 0 looks at the templates the game was built with, and the later rounds draw new ones.
TEST_F(SnakeTest, EachMatchDressesBotsInSevenTemplatesOfAtMostThreeColours) {
    const SkinManager& skins = *SkinManager::_instance;
    for (int round = 0; round < 5; ++round) {
        // These copies keep the Material objects readable after the redraw. They don't keep them
        // live: that is decided by the id in the material table, as checked at the end of the
        // round.
        const std::vector<std::shared_ptr<Material>> oldCache = spawner.stockMaterials;
        if (round > 0) spawner.SetupNewColorTemplatesAndMaterialsForBots();
        ASSERT_EQ(spawner.stockColorTemplates.size(), 7u);
        std::set<const ColorTemplate*> distinct;
        for (const auto& t : spawner.stockColorTemplates) {
            distinct.insert(t.get());
            EXPECT_NE(t, skins.availableColorTemplate[1]);
            EXPECT_LE(t->colors.size(), 3u);
            // A see-through template has every colour at 0.3; the others keep their authored alpha.
            const bool seeThrough = t->colors[0].a == 0.3f;
            for (const Color& c : t->colors) EXPECT_EQ(c.a == 0.3f, seeThrough);
            for (const Color& c : t->colors) {
                const auto m = spawner.GetMaterial(c);
                EXPECT_TRUE(spawner.materials.IsLive(m->id));
                // The kind follows from alpha alone: 0.3 gives a transparent material, exactly 1 a
                // solid one.
                EXPECT_EQ(m->kind, c.a != 1 ? MaterialKind::Transparent : MaterialKind::Solid);
            }
        }
        EXPECT_EQ(distinct.size(), 7u);
        if (round > 0) {
            for (const auto& m : oldCache) EXPECT_FALSE(spawner.materials.IsLive(m->id)) << "an old cache entry lives on";
        }
    }
}

// The saved value is transparency, so alpha is one minus it: 0.25 becomes 0.75. The mask picture
// is the pair of tab index and mask number, here 2 and 3.
TEST_F(SnakeTest, ThePlayerWearsThePreviewTemplateWithTheSavedTransparencyAndMask) {
    game.prefs.Set(kPlayerTransparency, 0.25f);
    game.prefs.Set(kPlayerMask, 3);
    game.prefs.Set(kTabIndex, 2);
    const auto preview = LooknFeelDisplay::_instance->selectedColorTemplate;
    spawner.SpawnPlayer();
    const ECSSnake& player = *spawner.playerSnake;
    ASSERT_EQ(player.colorTemplate->colors.size(), preview->colors.size());
    for (std::size_t i = 0; i < preview->colors.size(); ++i) {
        const Color& c = player.colorTemplate->colors[i];
        EXPECT_FLOAT_EQ(c.a, 0.75f);
        // The preview's alpha is put in before comparing, so this checks that red, green and blue
        // came over unchanged.
        EXPECT_EQ((Color{c.r, c.g, c.b, preview->colors[i].a}), preview->colors[i]);
        EXPECT_FLOAT_EQ(preview->colors[i].a, 1.0f) << "the preview keeps its own colours";
    }
    EXPECT_EQ(player.colorTempMats[0]->kind, MaterialKind::Transparent);
    ASSERT_FALSE(player.defaultMask);
    EXPECT_EQ(player.maskMat->mask, (MaskPicture{2, 3}));

    // Without a saved mask, or with a tab that is no category, the snake has none.
    for (const int tab : {-1, 6}) {
        // The saved mask is still 3 here, so the tab by itself must be what rules the mask out.
        game.prefs.Set(kTabIndex, tab);
        EXPECT_FALSE(spawner.PlayerMaskFromPrefs().has_value()) << tab;
    }
    // Back to a valid tab, so that the -1 saved as the mask is the sole reason for getting none.
    game.prefs.Set(kTabIndex, 0);
    game.prefs.Set(kPlayerMask, -1);
    EXPECT_FALSE(spawner.PlayerMaskFromPrefs().has_value());
}

TEST_F(SnakeTest, NoTransparencyLeavesTheTemplateAsItIs) {
    auto preview = LooknFeelDisplay::_instance->selectedColorTemplate;
    // An alpha other than 1 is needed here: if a missing preference were applied as zero
    // transparency, it would overwrite 0.6 with 1.
    preview->colors[0].a = 0.6f;
    spawner.SpawnPlayer();
    EXPECT_FLOAT_EQ(spawner.playerSnake->colorTemplate->colors[0].a, 0.6f);
}

TEST_F(SnakeTest, EverySnakeWearsItsOwnCopyOfItsTemplate) {
    SkinManager& skins = *SkinManager::_instance;
    // Templates are stored by value. Holding the pointers would compare each template with itself
    // and miss a change made through a snake.
    std::vector<ColorTemplate> catalogue;
    for (const auto& t : skins.availableColorTemplate) catalogue.push_back(*t);
    const ColorTemplate teamA = *skins.GetTeamBasedColorTemplate("A");
    const ColorTemplate preview = *LooknFeelDisplay::_instance->selectedColorTemplate;
    game.prefs.Set(kPlayerTransparency, 0.5f);

    // Many match starts: see-through bot templates are drawn, the player spawns half transparent,
    // in classic and in team matches.
    bool team = false;
    // Captured by reference, so the flip of team at the top of each round changes the mode the
    // spawner sees.
    spawner.isTeamMode = [&team] { return team; };
    int seeThrough = 0;
    for (int match = 0; match < 12; ++match) {
        team = match % 2 == 1;
        spawner.SetupNewColorTemplatesAndMaterialsForBots();
        for (const auto& t : spawner.stockColorTemplates) seeThrough += t->colors[0].a == 0.3f ? 1 : 0;
        spawner.SpawnPlayer();
        const auto player = spawner.playerSnake;
        const auto bot = Bot(300, {100, 0, 100}, team ? "A" : "");
        const auto mate = spawner.CreateNewSnake(300, "mate", {-100, 0, 100}, skins.GetTeamBasedColorTemplate("A"),
                                                 std::nullopt, false, "A", false);
        for (const Color& c : player->colorTemplate->colors) EXPECT_FLOAT_EQ(c.a, 0.5f);
        for (const Color& c : mate->colorTemplate->colors) EXPECT_FLOAT_EQ(c.a, 1.0f) << "a team-mate bot stays opaque";
        // Changing one snake's colours changes nobody else's.
        bot->colorTemplate->colors[0].a = 0.1f;
        // The bot was made from this stock template. If it wore the template itself, the 0.1 just
        // written would show up here.
        EXPECT_NE(spawner.stockColorTemplates[0]->colors[0].a, 0.1f);
        for (const auto& s : {player, bot, mate}) Dissolve(s);
    }
    // Guards the test itself: without one see-through draw in the twelve rounds, the alpha checks
    // above would prove little.
    EXPECT_GT(seeThrough, 0) << "the draw made see-through templates to test against";

    ASSERT_EQ(skins.availableColorTemplate.size(), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        EXPECT_EQ(skins.availableColorTemplate[i]->colors, catalogue[i].colors) << catalogue[i].name;
    }
    EXPECT_EQ(skins.GetTeamBasedColorTemplate("A")->colors, teamA.colors);
    EXPECT_EQ(LooknFeelDisplay::_instance->selectedColorTemplate->colors, preview.colors);
}

// A duel player starts with 150 points and no team at the position passed in, not with 200 at a
// start point. The baby needs a living player, and asking for one without a player does nothing.
TEST_F(SnakeTest, TheDuelPlayerAndTheBabyStartWhereTheyAreSent) {
    spawner.SpawnBabySnake();
    EXPECT_EQ(spawner.GetSnakesRealCount(), 0) << "no baby without a player";

    spawner.SpawnDuelPlayer({0, 0, -25});
    const auto duelPlayer = spawner.playerSnake;
    EXPECT_EQ(duelPlayer->points, 150);
    EXPECT_EQ(duelPlayer->team, "");
    EXPECT_EQ(Position(duelPlayer->snakeHead), (float3{0, 0, -25}));
    EXPECT_TRUE(spawner.isGameStarted);
    EXPECT_EQ(spawner.SpawnTime, 0.0);

    spawner.DestroyAllSnakes();
    for (int i = 0; i < 5; ++i) game.Frame();
    spawner.SpawnPlayer();
    spawner.SpawnBabySnake();
    std::shared_ptr<ECSSnake> baby;
    for (const auto& s : spawner.snakes)
        if (s && s != spawner.playerSnake) baby = s;
    ASSERT_TRUE(baby);
    EXPECT_EQ(baby->snakeName, "BabySnake");
    EXPECT_EQ(baby->points, 150);
    // The baby wears the player's colours, in a copy of its own.
    EXPECT_EQ(baby->colorTemplate->colors, spawner.playerSnake->colorTemplate->colors);
    // Equal colours but different objects: the line above compares contents, this one the
    // pointers.
    EXPECT_NE(baby->colorTemplate, spawner.playerSnake->colorTemplate);
    // Each player start point carries a second position for the baby, so the two don't start on
    // top of each other.
    EXPECT_EQ(Position(baby->snakeHead),
              spawner.playerSpawnPoints[static_cast<std::size_t>(spawner.chosenPlayerSpawnPoint)].baby);
}

TEST_F(SnakeTest, TheGameOverWatchFiresOnceWhenThePlayerDies) {
    int gameOvers = 0, duelOvers = 0;
    // Both handlers lower isGameStarted themselves. The ten frames run after the death leave room
    // for a second call, which the count of one rules out.
    spawner.onGameOver = [&] {
        ++gameOvers;
        spawner.isGameStarted = false;
    };
    spawner.onGameOverDuel = [&] {
        ++duelOvers;
        spawner.isGameStarted = false;
    };
    spawner.SpawnPlayer();
    Frames(5);
    EXPECT_EQ(gameOvers, 0);
    // Points live on the head component and on the snake object, so both are set to keep them in
    // step before the death is recorded.
    Points(*spawner.playerSnake) = 321;
    spawner.playerSnake->points = 321;
    spawner.DestroySnake(*spawner.playerSnake);
    Frames(10);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(spawner.lastPoints, 321);
    EXPECT_FALSE(spawner.isGameStarted);

    spawner.SpawnDuelPlayer({0, 0, -25});
    const auto bot = Bot(150);
    // A duel is lost through this flag and not through destruction. The player's snake stays in
    // the table, and the heads are frozen by isDead.
    spawner.playerSnake->isDuelModeDestroyed = true;
    Frames(2);
    EXPECT_EQ(duelOvers, 1);
    EXPECT_TRUE(Head(*bot).isDead) << "a lost duel freezes every snake";
    EXPECT_TRUE(Head(*spawner.playerSnake).isDead);
    EXPECT_EQ(spawner.lastPoints, 150);
}

TEST_F(SnakeTest, PausingFreezesEverySnakeAndUnpausingGrantsAFreshImmunePeriod) {
    StartWithoutFood();
    const auto player = Player(200, {0, 0, -100});
    const auto bot = Bot(150, {200, 0, 0});
    Frames(75);  // past the immune period of creation
    EXPECT_FALSE(Head(*player).isImmune);
    // Pausing reuses isDead to stop a head, so isDead alone doesn't mean a dying snake.
    // shouldDestroy tells the two apart.
    spawner.PauseAllSnakes();
    const float3 before = Position(bot->snakeHead);
    Frames(10);
    EXPECT_EQ(Position(bot->snakeHead), before);
    EXPECT_TRUE(player->isPaused);
    EXPECT_TRUE(Head(*player).isDead);
    EXPECT_FALSE(Head(*player).shouldDestroy) << "a frozen snake is not dying";

    spawner.UnPauseAllSnakes(1);
    for (const auto& s : {player, bot}) {
        EXPECT_FALSE(s->isPaused);
        EXPECT_FALSE(Head(*s).isDead);
        EXPECT_TRUE(Head(*s).isImmune);
        EXPECT_EQ(s->sprintMat->color, Color::White(1)) << "the glow shows the immune period";
    }
    // The fresh period is the 1 second passed in: 20 frames are 0.67 s and still inside it, 40
    // frames are 1.33 s and past it.
    Frames(20);
    EXPECT_TRUE(Head(*bot).isImmune);
    Frames(20);
    EXPECT_FALSE(Head(*bot).isImmune);
    EXPECT_FALSE(Head(*player).isImmune);
    EXPECT_EQ(player->sprintMat->color, Color::White(0));
}

TEST_F(SnakeTest, ANewSnakeIsImmuneForTwoSeconds) {
    const auto bot = Bot(150);
    EXPECT_TRUE(Head(*bot).isImmune);
    EXPECT_EQ(bot->sprintMat->color.a, 1.0f);
    Frames(57);  // 1.9 s
    EXPECT_TRUE(Head(*bot).isImmune);
    // 63 frames in total, or 2.1 s, which is just past the two seconds.
    Frames(6);
    EXPECT_FALSE(Head(*bot).isImmune);
    EXPECT_EQ(bot->sprintMat->color.a, 0.0f);
}

TEST_F(SnakeTest, TheCrownSwitchesBetweenItsTwoLooks) {
    const auto bot = Bot(150);
    // The crown entity is there from the start. Switching swaps its material and doesn't create or
    // remove anything.
    const engine::Entity crownVisual = world.Get<SnakeCrownData>(bot->snakeHead).crownEntity;
    EXPECT_EQ(world.Get<RenderMaterial>(crownVisual).material, spawner.noCrown->id);
    spawner.ToggleCrown(*bot, true);
    EXPECT_EQ(world.Get<RenderMaterial>(crownVisual).material, spawner.crown->id);
    EXPECT_EQ(world.Get<RenderMesh>(crownVisual).mesh, MeshKind::Crown);
    spawner.ToggleCrown(*bot, false);
    EXPECT_EQ(world.Get<RenderMaterial>(crownVisual).material, spawner.noCrown->id);
}

TEST_F(SnakeTest, PointsChangesReachTheHeadAndNeverGoBelowAHundred) {
    const auto bot = Bot(150);
    bot->IncreasePoints(500);
    EXPECT_EQ(bot->points, 650);
    EXPECT_EQ(Points(*bot), 650);
    EXPECT_EQ(bot->snakePieces, 34);
    // 650 - 549 = 101, then 100, and taking 50 more is held at 100. The piece count follows the
    // held value: 100 / 19 gives 5.
    bot->DecreasePoints(549);
    EXPECT_EQ(bot->points, 101);
    bot->DecreasePoints(1);
    EXPECT_EQ(bot->points, 100);
    bot->DecreasePoints(50);
    EXPECT_EQ(Points(*bot), 100);
    EXPECT_EQ(bot->snakePieces, 5);
}

TEST_F(SnakeTest, DestroyingAllSnakesStopsTheirRoutinesAndLeavesNoFood) {
    StartWithoutFood();
    const auto player = Player(200);
    Bot(150);
    // A sprint runs as a routine owned by the spawner, which gives the clearing below something to
    // stop.
    spawner.StartSprint(*player);
    EXPECT_GT(game.scene.routines.Count(&spawner), 0u);
    spawner.DestroyAllSnakes();
    EXPECT_EQ(game.scene.routines.Count(&spawner), 0u);
    for (const auto& s : spawner.snakes) {
        if (!s) continue;
        EXPECT_TRUE(s->dontSpawnFood);
        EXPECT_TRUE(Head(*s).isDead);
        EXPECT_TRUE(Head(*s).shouldDestroy);
    }
    Frames(5);
    EXPECT_EQ(spawner.GetEmptySnakeArrayPos(), 0);
    EXPECT_EQ(world.View<const FoodData>().Count(), 0u) << "cleared snakes left orbs";
}

// Runs 60 seconds of play with the arena refilled to 16 snakes before each frame, and stops at the
// first broken invariant.
TEST_F(SnakeTest, ABusyArenaKeepsEverySnakeSoundAndLeaksNoMaterial) {
    spawner.SpawnPlayer();
    spawner.SpawnBabySnake();
    std::size_t materialsAtFrame300 = 0;
    int created = 0, createdAfter300 = 0;
    for (int frame = 0; frame < 1800; ++frame) {
        while (spawner.GetSnakesRealCount() < 16) {
            const auto& templates = spawner.stockColorTemplates;
            const int points = spawner.random.Range(150, 3000);
            const auto& colours = templates[static_cast<std::size_t>(spawner.random.Range(0, static_cast<int>(templates.size())))];
            const auto mask = spawner.random.Range(0, 2) == 0 ? std::optional<MaskPicture>{} : MaskPicture{1, 4};
            ASSERT_TRUE(spawner.CreateNewSnake(points, "bot", {}, colours, mask, false, "", false));
            ++created;
            if (frame > 300) ++createdAfter300;
        }
        // Bots rarely die on their own in a sparse arena: every fifth frame one of them may be killed.
        if (frame % 5 == 0) {
            // The upper bound is exclusive, so this picks slots 1 to 39. An empty slot, a dying
            // snake or the player means that nobody is killed this time.
            const auto& victim = spawner.snakes[static_cast<std::size_t>(spawner.random.Range(1, 40))];
            if (victim && !victim->isDestroyed && !victim->isPlayerSnake) spawner.DestroySnake(*victim);
        }
        game.Frame();
        if (!CheckAll("frame " + std::to_string(frame))) return;
        if (frame == 300) materialsAtFrame300 = spawner.materials.LiveCount();
    }
    // More than 60 replacements against an allowance of 20 materials: leaking even one glow per
    // dead snake would go over the limit below.
    ASSERT_GT(createdAfter300, 60) << "the test wants many snakes dying and being replaced";
    // Own glows and masks go with their snakes, so the table stays about as full as the arena.
    EXPECT_LE(spawner.materials.LiveCount(), materialsAtFrame300 + 20) << created << " snakes made";
}

// The player's snake never shares a colour with a bot: the bots out there when the player comes
// change into colours of their own (every ball of them), the bots made later never draw the
// player's, and only the baby companion wears the player's colours.
TEST_F(SnakeTest, NoBotEverWearsAColourOfThePlayersSnake) {
    // The player's colours, from a first life.
    spawner.SpawnPlayer();
    // A copy by value, as the snake it comes from is dissolved on the next line.
    const auto mine = std::make_shared<ColorTemplate>(*spawner.playerSnake->colorTemplate);
    Dissolve(spawner.playerSnake);
    // Every bot template of the match is the player's, and a bot already wears it.
    for (auto& stock : spawner.stockColorTemplates) stock = std::make_shared<ColorTemplate>(*mine);
    const auto early = Bot(600, {80, 0, 80});
    ASSERT_TRUE(early);
    // Sets the template and repaints by hand, so the bot surely wears the player's colours before
    // the player returns. The assertion below confirms that starting state.
    early->colorTemplate = spawner.stockColorTemplates.front();
    spawner.Recolor(*early, early->colorTemplate);
    ASSERT_TRUE(SnakeSpawner::SharesColor(*early->colorTemplate, *mine));

    spawner.SpawnPlayer();
    spawner.SpawnBabySnake();
    const ColorTemplate& player = *spawner.playerSnake->colorTemplate;
    EXPECT_FALSE(SnakeSpawner::SharesColor(*early->colorTemplate, player));
    // Every ball of the early bot was repainted, not only its template.
    const MaterialTable& table = spawner.materials;
    // Follows the drawn ball to its material and wraps that one colour in a template, so the same
    // comparison serves for balls and for whole snakes.
    const auto expectApart = [&](engine::Entity visual, const std::string& what) {
        const Material* m = table.Get(world.Get<RenderMaterial>(visual).material);
        ASSERT_NE(m, nullptr) << what;
        EXPECT_FALSE(SnakeSpawner::SharesColor(ColorTemplate{{}, {m->color}}, player)) << what;
    };
    // The head is checked apart because the loop below visits entities with PieceData, which are
    // the body pieces.
    expectApart(world.Get<SnakeBallColorData>(early->snakeHead).snakeBallEntity, "the head");
    world.Each<const PieceData, const SnakeBallColorData>([&](engine::Entity, const PieceData& piece, const SnakeBallColorData& b) {
        if (piece.snakeId == early->snakeId) expectApart(b.snakeBallEntity, "piece " + std::to_string(piece.pieceIndex));
    });

    // Bots made now are offered the player's colours and come out in others.
    for (int i = 0; i < 5; ++i) {
        const auto later = spawner.CreateNewSnake(300, "later", {-60, 0, static_cast<float>(20 * i)},
                                                  spawner.stockColorTemplates.front(), std::nullopt, false, "", false);
        ASSERT_TRUE(later);
        EXPECT_FALSE(SnakeSpawner::SharesColor(*later->colorTemplate, player));
    }
    Frames(60);  // the bodies grow in the new colours
    world.Each<const PieceData, const SnakeBallColorData>([&](engine::Entity, const PieceData& piece, const SnakeBallColorData& b) {
        const auto& owner = spawner.snakes[static_cast<std::size_t>(piece.snakeId)];
        // Leaving the lambda skips just this piece. The player and the baby are exempt, as they
        // are meant to wear these colours.
        if (!owner || owner->isPlayerSnake || world.Has<BabySnakeData>(owner->snakeHead)) return;
        expectApart(b.snakeBallEntity, owner->snakeName + " piece " + std::to_string(piece.pieceIndex));
    });
    // The baby companion is the one snake in the player's colours.
    for (const auto& s : spawner.snakes) {
        if (s && world.Has<BabySnakeData>(s->snakeHead)) { EXPECT_EQ(s->colorTemplate->colors, player.colors); }
    }
}

// Stock and catalogue are both filled with the player's template, so no replacement can be picked
// from either. The result must then be a new template with as many colours, none of them shared
// with the player.
TEST(SnakeColours, WhenNoTemplateOfTheCatalogueWillDoTheColoursAreTurned) {
    Game game{GameOptions{}};
    SnakeSpawner& spawner = *SnakeSpawner::Instance;
    spawner.SpawnPlayer();
    const ColorTemplate mine = *spawner.playerSnake->colorTemplate;
    for (auto& stock : spawner.stockColorTemplates) stock = std::make_shared<ColorTemplate>(mine);
    for (auto& skin : SkinManager::_instance->availableColorTemplate) skin = std::make_shared<ColorTemplate>(mine);
    const auto offered = std::make_shared<ColorTemplate>(mine);
    const auto given = spawner.ApartFromPlayer(offered);
    ASSERT_TRUE(given);
    EXPECT_NE(given, offered);
    EXPECT_EQ(given->colors.size(), mine.colors.size());
    EXPECT_FALSE(SnakeSpawner::SharesColor(*given, mine));
    EXPECT_EQ(offered->colors, mine.colors) << "the offered template is left as it was";
}
