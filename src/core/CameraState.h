#pragma once
// The top-down camera as the drawing layer reads it: where it stands above the x-z plane and how
// many world units it shows from the middle of the view to its nearer edge (the top of a landscape
// view, the side of a portrait one). While `followEnabled` is set
// the camera's follow-and-zoom controller drives it; a duel switches that off and places the
// camera over its field itself.
#include "engine/Math.h"

struct CameraState {
    engine::float3 position{0, 100, 0};
    float orthographicSize = 30;
    bool followEnabled = true;
};
