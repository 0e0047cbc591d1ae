#pragma once
// The rewards of a new Game: the daily panel and its button, the free gift and the egg balance.
class GameContext;

void BuildRewards(GameContext& game);
