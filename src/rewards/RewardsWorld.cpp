/*
 * Adds the reward behaviours in order of need: DailyReward first, since the button and the egg
 * manager keep references to it, then the button, whose address the manager receives.
 */
#include "rewards/RewardsWorld.h"

#include "core/GameContext.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyTimer.h"
#include "rewards/EggsManager.h"
#include "rewards/FreeDaily.h"

void BuildRewards(GameContext& game) {
    DailyReward& daily = game.scene.Add<DailyReward>(game);
    DailyTimer& button = game.scene.Add<DailyTimer>(game, daily);
    EggsManager& eggs = game.scene.Add<EggsManager>(game, daily);
    eggs.btnDaily = &button.btn;
    game.scene.Add<FreeDaily>(game);
}
