#include "game/SceneChanger.h"

#include "engine/Log.h"
#include "game/GameManager.h"

bool SceneChanger::LoadNewLevel(std::string_view name) {
    if (name != kMainScene) {
        engine::Warn("no scene called \"" + std::string(name) + "\" to load");
        return false;
    }
    if (framesLeft_ == 0) framesLeft_ = kLoadFrames;
    return true;
}

void SceneChanger::Update() {
    if (framesLeft_ == 0 || --framesLeft_ > 0) return;
    // The match, if one is on, is left as its home button leaves it; the menu comes back.
    if (gm_.isPlayerActive) gm_.LeaveMatch();
    else gm_.GoToHome();
    ++loads_;
}
