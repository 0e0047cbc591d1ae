#pragma once
// Tells a game the size of the window it is drawn in: the duel's field is fitted into the part of
// the window that the in-match layer leaves free, and a duel under way is fitted again, field and
// camera, whenever the window changes size. Headless play has a virtual window of kVirtualWidth x
// kVirtualHeight, so that its duels are played on the field of such a window.
class Game;

namespace app {

constexpr int kVirtualWidth = 1280;
constexpr int kVirtualHeight = 720;

void FitGameToWindow(Game& game, int width, int height);

} // namespace app
