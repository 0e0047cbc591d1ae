#pragma once
// Where every named singleton of the game is bound, and where the static classes keep a Game's
// state while that Game is not current.
//
// The game's classes reach their singletons through static fields (GameManager::instance,
// SnakeSpawner::Instance, SkinManager::_instance, GameService::current, ...), and the static
// classes keep their state in statics (KavenTool's fields, TimerTool's, CoroutineHelper's pools,
// count and runner, GlobalObjectManager's lists with the GlobalObject<T> objects such as the event
// bus). Each Game owns one SingletonBinding, which
//   - watches the Game's scene: a behaviour of a class in the table (SingletonBinding.cpp) is bound
//     as it is added, before its OnCreate, so that what is built after it finds it, and unbound
//     after its OnDestroy; a later copy follows its class's rule (Copies);
//   - holds the Game's values of all those statics while the Game is not current, and trades them
//     with the statics in Lend() and Return(), which only Game::MakeCurrent calls.
// So every static reads as the current Game's, and two Games share nothing.
#include <array>
#include <cstddef>

#include "core/CoroutineHelper.h"
#include "core/GlobalObject.h"
#include "core/TimerTool.h"
#include "engine/Scene.h"
#include "progress/KavenTool.h"

namespace engine {
class PlayerPrefs;
}

class SingletonBinding final : public engine::SceneObserver {
public:
    // What a second object of a singleton's class does to the first.
    enum class Copies {
        Single,                  // there is never a second in a Game (asserted)
        FirstWins,               // the second leaves the first in place
        FirstWinsCopyDestroyed,  // the second destroys itself
        LastWins,                // the second takes the place; when the one in place goes, it is empty
    };

    // A Game's binding: nothing bound yet, the static classes at their start-up values, the timed
    // tasks running on `scene`, KavenTool on `prefs` and the scene's random source, and TimerTool
    // reading the Game's clock.
    SingletonBinding(engine::Scene& scene, engine::PlayerPrefs& prefs);
    ~SingletonBinding() override;
    SingletonBinding(const SingletonBinding&) = delete;
    SingletonBinding& operator=(const SingletonBinding&) = delete;

    void OnAdded(engine::Behaviour& b) override;
    void OnRemoved(engine::Behaviour& b) override;

    // Lend() puts this binding's values into the statics and keeps what was there; Return() swaps
    // them back. They alternate, starting with Lend() (asserted).
    void Lend();
    void Return();

    // Whether no singleton is bound (true again once the scene has been cleared).
    [[nodiscard]] bool Empty() const;

    struct Entry;

private:
    void Swap();
    [[nodiscard]] void* Read(std::size_t slot) const;
    void Write(std::size_t slot, void* value);

    static constexpr std::size_t kSlots = 22;
    std::array<void*, kSlots> held_{};
    KavenTool::State kavenTool_;
    TimerTool::State timerTool_;
    CoroutineHelper::State coroutines_;
    GlobalObjectManager::State globalObjects_;
    bool lent_ = false;
};
