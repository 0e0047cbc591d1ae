/*
 * Adds another control layer to the game's scene at each call.
 */
#include "controls/Controls.h"

#include "controls/JoyStickManager.h"
#include "core/GameContext.h"

JoyStickManager& BuildControls(GameContext& game) { return game.scene.Add<JoyStickManager>(game); }
