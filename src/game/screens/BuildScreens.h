#pragma once
// Every screen and card of the game, built for a new Game (headless included) once its match
// controller and modes exist, and registered on its screen stack. The Game keeps them until it is
// dropped.
#include <memory>
#include <vector>

#include "core/ScreenStack.h"

class Game;

[[nodiscard]] std::vector<std::unique_ptr<Screen>> BuildScreens(Game& game);
