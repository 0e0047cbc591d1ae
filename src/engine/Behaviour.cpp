/*
 * Switches a behaviour on and off and passes its routines to the scene with itself as owner, so
 * that StopAll can end them together.
 */
#include "engine/Behaviour.h"

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

void Behaviour::SetActive(bool active) {
    if (active == active_ || destroyed_) return;
    // Set before OnEnable runs, because StartCoroutine refuses while this is false.
    active_ = active;
    if (active) {
        OnEnable();
    } else {
        scene_->routines.StopAll(this);
        OnDisable();
    }
}

void Behaviour::Destroy() {
    destroyed_ = true;
    // A behaviour that has no scene yet can still be marked destroyed.
    if (scene_) scene_->routines.StopAll(this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine, std::string_view name) {
    if (!active_ || destroyed_) {
        Log("Coroutine '" + std::string(name) + "' couldn't be started because " + name_ + " is inactive");
        return {};
    }
    return scene_->routines.Start(this, std::move(routine), name);
}

void Behaviour::StopCoroutine(RoutineHandle handle) { scene_->routines.Stop(handle); }
void Behaviour::StopCoroutine(std::string_view name) { scene_->routines.Stop(this, name); }
void Behaviour::StopAllCoroutines() { scene_->routines.StopAll(this); }

} // namespace engine
