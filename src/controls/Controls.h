#pragma once
// Adds the in-match control layer (JoyStickManager with its arrow areas and joysticks) to a Game.
// Call once, after the Game is built; the window feeds it through a ControlsInput.
class GameContext;
class JoyStickManager;

JoyStickManager& BuildControls(GameContext& game);
