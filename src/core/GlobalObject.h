#pragma once
// Process-wide objects created on first use (the event bus is the one the game has), and the
// manager that keeps them.
//
// Contract with the Game: every Game has objects of its own. The lists of the manager and the
// GlobalObject<T>::_instance pointers are the current Game's while it is current: the Game trades
// them for its own with SwapState() as it is made current and gives them back after (see
// src/game/SingletonBinding.h), so a second Game builds a bus of its own and the first keeps its
// listeners. With no Game current they are the loose objects of code that runs outside any Game
// (the tests of the bus on its own). A Game that is torn down calls GlobalObjectManager::Release(),
// which releases and deletes its objects. Nothing may keep a reference to a released object, and
// Release() must not run inside one of their calls (a dispatch of the bus, say).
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

private:
    friend class GlobalObjectManager;
    // Whether this object is its class's _instance; making it so, or forgetting it if it is. Used
    // only to trade the current objects between Games.
    [[nodiscard]] virtual bool IsInstance() const = 0;
    virtual void SetInstance(bool on) = 0;
};

// Owns the process-wide objects and the scene objects kept alive across scene changes.
class GlobalObjectManager {
public:
    // The manager's lists and the current objects of a Game that is not current.
    struct State {
        std::vector<std::unique_ptr<IGlobalObject>> globalObjects;
        std::vector<engine::Behaviour*> gameObjects;
        std::vector<IGlobalObject*> instances;  // the objects that were their class's _instance
    };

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

    // Trades the current lists and _instance pointers for those kept in `other`; twice gives both
    // back. Never inside a call of one of the objects.
    static void SwapState(State& other);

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

private:
    [[nodiscard]] bool IsInstance() const final { return _instance == this; }
    void SetInstance(bool on) final {
        if (on) _instance = static_cast<T*>(this);
        else if (_instance == this) _instance = nullptr;
    }
};
