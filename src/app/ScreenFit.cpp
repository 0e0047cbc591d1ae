/*
 * Passes the window size to the food spawner, places the duel field within it, then refits the
 * camera if a duel is active.
 */
#include "app/ScreenFit.h"

#include <algorithm>

#include "food/FoodSpawner.h"
#include "game/DuelModeController.h"
#include "game/Game.h"
#include "render/screens/HudLayout.h"

namespace app {

void FitGameToWindow(Game&, int width, int height) {
    FoodSpawner* food = FoodSpawner::Instance;
    if (food == nullptr) return;
    // A zero or negative side counts as 1, so 0 by 720 is fitted as 1 by 720.
    width = std::max(width, 1);
    height = std::max(height, 1);
    food->SetScreenSize(width, height);
    const render::ui::Rect area = render::screens::DuelFieldArea(static_cast<float>(width), static_cast<float>(height));
    food->SetDuelScreenArea(area.x, area.y, area.w, area.h);
    food->FitDuelField();
    if (DuelModeController* duel = DuelModeController::instance; duel != nullptr && duel->IsActive()) duel->FitCamera();
}

} // namespace app
