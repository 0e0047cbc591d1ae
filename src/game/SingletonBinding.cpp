/*
 * Keeps a type-erased table of static pointers, where an entry can test a behaviour's class and
 * read or write that class's pointer. OnAdded and OnRemoved walk the table and go through Read and
 * Write, which pick the live static while the binding is lent and held_ otherwise. A table index
 * is therefore also an index into held_. Lend and Return run the same Swap and differ only in the
 * flag they leave behind, which is why they have to alternate.
 */
#include "game/SingletonBinding.h"

#include <cassert>

#include "bots/Population.h"
#include "bots/SnakeManager.h"
#include "controls/CameraManager.h"
#include "controls/JoyStickManager.h"
#include "core/GameClock.h"
#include "customisation/ColorSelectionManager.h"
#include "customisation/LooknFeelDisplay.h"
#include "customisation/MaskManager.h"
#include "customisation/SkinManager.h"
#include "engine/PlayerPrefs.h"
#include "food/FoodSpawner.h"
#include "game/DuelModeController.h"
#include "game/GameManager.h"
#include "game/TeamModeWindow.h"
#include "progress/AchievementManager.h"
#include "progress/GameService.h"
#include "progress/LanguageController.h"
#include "progress/LeaderBoard.h"
#include "publisher/PublisherSdkCallback.h"
#include "publisher/SDKManager.h"
#include "rewards/EggsManager.h"
#include "snake/SnakeSpawner.h"
#include "sound/AudioScript.h"

// One static pointer and the rule for its class's copies.
struct SingletonBinding::Entry {
    Copies copies;
    void* (*of)(engine::Behaviour&);  // the behaviour as the pointer's class, or null
    void* (*get)();
    void (*set)(void*);
};

namespace {

using Copies = SingletonBinding::Copies;

// The pointer's address is a template argument, so the lambdas capture nothing and convert to the
// plain function pointers Entry stores; that lets the table be constexpr.
template <class T, T** Slot>
constexpr SingletonBinding::Entry Named(Copies copies) {
    // Both directions pass through T*: `of` yields the T part of the object and `set` casts back
    // to T*. Storing the Behaviour address instead would break a class whose T part starts
    // elsewhere, and the pointer comparisons in OnAdded and OnRemoved.
    return {copies,
            [](engine::Behaviour& b) -> void* { return dynamic_cast<T*>(&b); },
            []() -> void* { return *Slot; },
            [](void* p) { *Slot = static_cast<T*>(p); }};
}

// Every named singleton of the game, in the order the Game builds them.
constexpr std::array kTable = {
    Named<AudioScript, &AudioScript::instance>(Copies::FirstWinsCopyDestroyed),
    Named<SkinManager, &SkinManager::_instance>(Copies::LastWins),
    Named<LooknFeelDisplay, &LooknFeelDisplay::_instance>(Copies::LastWins),
    Named<SnakeSpawner, &SnakeSpawner::Instance>(Copies::FirstWins),
    Named<FoodSpawner, &FoodSpawner::Instance>(Copies::FirstWins),
    Named<GameService, &GameService::current>(Copies::FirstWins),
    Named<MaskManager, &MaskManager::instance>(Copies::FirstWins),
    Named<SnakeManager, &SnakeManager::instance>(Copies::FirstWinsCopyDestroyed),
    Named<Population, &Population::instance>(Copies::FirstWins),
    Named<JoyStickManager, &JoyStickManager::instance>(Copies::Single),
    Named<CameraManager, &CameraManager::instance>(Copies::FirstWins),
    Named<GameClock, &GameClock::instance>(Copies::LastWins),
    Named<LanguageController, &LanguageController::Instance>(Copies::FirstWinsCopyDestroyed),
    Named<GameManager, &GameManager::instance>(Copies::Single),
    Named<DuelModeController, &DuelModeController::instance>(Copies::Single),
    Named<TeamModeWindow, &TeamModeWindow::instance>(Copies::Single),
    Named<ColorSelectionManager, &ColorSelectionManager::_instance>(Copies::LastWins),
    Named<AchievementManager, &AchievementManager::_instance>(Copies::FirstWins),
    Named<LeaderBoard, &LeaderBoard::_instance>(Copies::FirstWins),
    // Made on first use, in the scene of the timed tasks.
    Named<SDKManager, &SDKManager::_instance>(Copies::FirstWins),
    Named<PublisherSdkCallback, &PublisherSdkCallback::_instance>(Copies::FirstWins),
    Named<EggsManager, &EggsManager::instance>(Copies::FirstWins),
};

} // namespace

SingletonBinding::SingletonBinding(engine::Scene& scene, engine::PlayerPrefs& prefs) {
    // The header sizes held_ without seeing the table, so adding or removing an entry means
    // changing kSlots too.
    static_assert(kTable.size() == kSlots, "one held value per named singleton");
    // Addresses are stored here, not copies, so the scene and prefs must stay alive as long as
    // this state is in use.
    kavenTool_.prefs = &prefs;
    kavenTool_.random = &scene.random;
    timerTool_.clock = [] { return std::chrono::time_point_cast<TimerTool::DateTime::duration>(GameClock::TimeNow()); };
    coroutines_.scene = &scene;
}

// Going while lent would leave this Game's pointers in the statics and lose the values that were
// put aside in held_.
SingletonBinding::~SingletonBinding() { assert(!lent_ && "a Game's statics are given back before it goes"); }

void* SingletonBinding::Read(std::size_t slot) const { return lent_ ? kTable[slot].get() : held_[slot]; }

// While not lent, the statics hold someone else's values, so a behaviour added or removed then
// changes held_ alone.
void SingletonBinding::Write(std::size_t slot, void* value) {
    if (lent_) kTable[slot].set(value);
    else held_[slot] = value;
}

void SingletonBinding::OnAdded(engine::Behaviour& b) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        // The cast also matches classes derived from the entry's class, and the loop goes on after
        // a match, so one behaviour can fill several slots.
        void* const object = kTable[i].of(b);
        if (object == nullptr) continue;
        void* const bound = Read(i);
        // Checked before the rules because adding the bound object again would, under
        // FirstWinsCopyDestroyed, destroy the very object in the slot.
        assert(bound != object && "a singleton is bound twice");
        switch (kTable[i].copies) {
            case Copies::Single:
                assert(bound == nullptr && "a second copy of a singleton that has one per game");
                Write(i, object);
                break;
            case Copies::FirstWins:
                if (bound == nullptr) Write(i, object);
                break;
            case Copies::FirstWinsCopyDestroyed:
                if (bound == nullptr) Write(i, object);
                else b.Destroy();
                break;
            // With A bound and B added, the slot holds B. Removing A then changes nothing;
            // removing B empties the slot, and A is not put back even if it still exists.
            case Copies::LastWins:
                Write(i, object);
                break;
        }
    }
}

void SingletonBinding::OnRemoved(engine::Behaviour& b) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        void* const object = kTable[i].of(b);
        // The comparison keeps a departing copy that never held the slot, or has been replaced in
        // it, from unbinding the object that does.
        if (object != nullptr && Read(i) == object) Write(i, nullptr);
    }
}

bool SingletonBinding::Empty() const {
    for (std::size_t i = 0; i < kSlots; ++i)
        if (Read(i) != nullptr) return false;
    return true;
}

void SingletonBinding::Lend() {
    assert(!lent_ && "a Game's statics are lent twice");
    Swap();
    lent_ = true;
}

void SingletonBinding::Return() {
    assert(lent_ && "a Game's statics are given back without being lent");
    Swap();
    lent_ = false;
}

// Its own inverse: with X held and null in the static, one call gives the static X and held_ null,
// and a second restores both. If two bindings are lent one inside the other, they must be returned
// in reverse order, or each ends up with the other's values.
void SingletonBinding::Swap() {
    for (std::size_t i = 0; i < kSlots; ++i) {
        void* const live = kTable[i].get();
        kTable[i].set(held_[i]);
        held_[i] = live;
    }
    // These states move together with the pointers; leaving one out would have one Game's
    // singletons work on another Game's state.
    KavenTool::SwapState(kavenTool_);
    TimerTool::SwapState(timerTool_);
    CoroutineHelper::SwapState(coroutines_);
    GlobalObjectManager::SwapState(globalObjects_);
}
