#pragma once
// Where the parts of the in-match layer stand on a window, for the layer's drawing and for what
// must keep clear of them: the duel's field is fitted into the part of the window that its board,
// clock and sprint control leave free, so that nothing of the layer covers a snake.
#include "render/ui/ScreenRenderer.h"

namespace render::screens {

// The duel board (top right) and the duel clock (top middle) on a `width` x `height` window.
[[nodiscard]] ui::Rect DuelBoardRect(float width, float height);
[[nodiscard]] ui::Rect DuelClockRect(float width, float height);

// The largest rectangle of the window clear of the duel board, the clock and the sprint control
// in either bottom corner (whichever hand steers), with a gap of one layout unit around each of
// them and along the window's edges.
[[nodiscard]] ui::Rect DuelFieldArea(float width, float height);

} // namespace render::screens
