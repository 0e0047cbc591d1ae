#include <gtest/gtest.h>

#include "SnakeFixture.h"

TEST_F(SnakeTest, ThePlayerStartsAtAStartPointWithItsBody) {
    spawner.SpawnPlayer();
    ASSERT_TRUE(spawner.playerSnake);
    const ECSSnake& player = *spawner.playerSnake;
    EXPECT_EQ(player.points, 200);
    EXPECT_EQ(Parts(player), 10);
    EXPECT_EQ(Trail(player).size(), 11u);
    EXPECT_TRUE(CheckSnakeInvariants(world, player).empty()) << CheckSnakeInvariants(world, player);
    Frames(60);
}
