#include "controls/Controls.h"

#include "controls/JoyStickManager.h"
#include "game/Game.h"

JoyStickManager& BuildControls(Game& game) { return game.scene.Add<JoyStickManager>(game); }
