#pragma once
// A debugging check of one snake's entities against the rules every living snake keeps.
#include <string>

namespace engine {
class World;
}
class ECSSnake;

// Empty when the snake is sound, else what is wrong: the trail holds one element per piece plus
// the head's; pieces carry indices 1..snakeParts without gaps, each following the one ahead;
// lastPiece is the highest piece (the head when there is none); every piece has the head's snake
// and team ids.
[[nodiscard]] std::string CheckSnakeInvariants(const engine::World& world, const ECSSnake& snake);
