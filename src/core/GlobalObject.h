#pragma once
// Process-wide objects created on first use (the event bus is the one the game has), and the
// manager that keeps them.
//
// Contract with the Game: GlobalObject<T>::_instance is a process-wide pointer, so the Game that is
// torn down calls GlobalObjectManager::Release(). That releases and deletes every object created so
// far, and the next read of GlobalObject<T>::Instance() builds a fresh one for the next Game (tests
// do the same between cases). Nothing may keep a reference to a released object, and Release()
// must not run inside one of their calls (a dispatch of the bus, say).
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Behaviour;
}

class IGlobalObject {
public:
    virtual ~IGlobalObject() = default;
    virtual void Active() = 0;
    virtual void Release() = 0;
};

// Owns the process-wide objects and the scene objects kept alive across scene changes.
class GlobalObjectManager {
public:
    // Takes ownership of `go`; no duplicate check.
    static void Retain(std::unique_ptr<IGlobalObject> go);
    // Keeps a scene object across scene changes until Release(). The scene owning it must still
    // exist when Release() runs. The game has one scene per Game, so there is nothing else to mark.
    static void Retain(engine::Behaviour* go);
    // Releases every retained object in creation order, destroys every retained scene object, forgets
    // both lists, then cleans up resources.
    static void Release();
    // Would unload assets nothing refers to; every asset here is owned by a handle, so there is
    // nothing left to collect.
    static void ResourcesCleanUp();

    [[nodiscard]] static std::size_t GlobalObjectCount() { return _globalObjects.size(); }

    inline static std::vector<std::unique_ptr<IGlobalObject>> _globalObjects;
    inline static std::vector<engine::Behaviour*> _gameObjects;
};

// Base of a process-wide object of class T: the first read of Instance() creates it.
template <class T>
class GlobalObject : public IGlobalObject {
public:
    // The current object; creates, initialises and retains one if there is none. The reference is
    // valid until the object is released (see the contract above).
    [[nodiscard]] static T& Instance() {
        if (_instance == nullptr) {
            auto created = std::make_unique<T>();
            _instance = created.get();
            _instance->Init();
            GlobalObjectManager::Retain(std::move(created));
        }
        return *_instance;
    }

    virtual void Init() {}
    void Active() override {}
    // Forgets the current object so that the next read of Instance() creates a new one. The object
    // itself lives on in the manager until GlobalObjectManager::Release().
    void Release() override { _instance = nullptr; }

    inline static T* _instance = nullptr;
};
