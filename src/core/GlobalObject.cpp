#include "core/GlobalObject.h"

#include <cassert>
#include <utility>

#include "engine/Behaviour.h"

void GlobalObjectManager::Retain(std::unique_ptr<IGlobalObject> go) {
    assert(go && "retaining no object");
    _globalObjects.push_back(std::move(go));
}

void GlobalObjectManager::Retain(engine::Behaviour* go) {
    assert(go && "retaining no scene object");
    _gameObjects.push_back(go);
}

void GlobalObjectManager::Release() {
    // Take the lists first: an object's Release() may create another object, which then belongs to
    // the next round rather than to a list being walked.
    auto objects = std::exchange(_globalObjects, {});
    auto sceneObjects = std::exchange(_gameObjects, {});
    for (const auto& go : objects) go->Release();
    for (engine::Behaviour* go : sceneObjects) go->Destroy();
    objects.clear();
    ResourcesCleanUp();
}

void GlobalObjectManager::ResourcesCleanUp() {}

void GlobalObjectManager::SwapState(State& other) {
    // Take the other side's current objects first: they may be of the same classes as ours.
    std::vector<IGlobalObject*> incoming = std::exchange(other.instances, {});
    for (const auto& go : _globalObjects)
        if (go->IsInstance()) {
            go->SetInstance(false);
            other.instances.push_back(go.get());
        }
    _globalObjects.swap(other.globalObjects);
    _gameObjects.swap(other.gameObjects);
    for (IGlobalObject* go : incoming) go->SetInstance(true);
}
