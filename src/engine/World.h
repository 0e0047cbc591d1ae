#pragma once
// The entity world: entities with plain-value components, tags, buffers and shared grouping values;
// views over the entities that have a set of components; templates copied with their children.
//
// Rules of use:
// - Structural changes (Create, Destroy, Instantiate, Add, AddBuffer, Remove) are not allowed while a
//   view is being iterated (asserted). Record them in a CommandBuffer instead (World::Commands() is
//   played back by Systems after each system's update).
// - A reference from Get, TryGet, GetBuffer or a view is valid until the next structural change.
// - A span from Group is valid until the next structural change of that shared type.
// - Views skip entities tagged Prefab or Disabled; Get, Has and Group do not.
#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Components.h"
#include "engine/Entity.h"
#include "engine/Pool.h"

namespace engine {

class CommandBuffer;
template <class... Ts>
class View;
template <class T>
class Lookup;

namespace detail {
// Version never given to a live entity: command buffers use it for their placeholders.
inline constexpr std::uint32_t kPlaceholderVersion = 0xffffffffu;
// What a view hands out for a tag: tags have no storage, so all share one empty object.
template <class T>
inline T tagInstance{};
} // namespace detail

class World {
public:
    template <class T>
    using ValueRef = std::conditional_t<SharedComponent<T>, const T&, T&>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Entities

    [[nodiscard]] Entity Create();
    // Destroys the entity and its children (Buffer<Child>, recursively). False for a stale handle.
    bool Destroy(Entity e);
    // Copies `source` and its children with all their components; in the copies, handles that named
    // one of the copied entities name its copy instead (see RemapEntities). The copies lose the
    // Prefab tag, so instantiating a template gives live entities. Returns the copy of `source`.
    [[nodiscard]] Entity Instantiate(Entity source);
    [[nodiscard]] bool IsAlive(Entity e) const {
        return e.index < versions_.size() && versions_[e.index] == e.version;
    }
    [[nodiscard]] std::size_t EntityCount() const { return liveCount_; }
    // How many structural changes have been made so far (entities made or destroyed, components
    // or buffers added or removed; a new value for a component an entity has is none), so that a
    // watcher can tell a frame without any.
    [[nodiscard]] std::uint64_t StructuralChanges() const { return structuralChanges_; }

    // Makes `child` a child drawn relative to `parent`: sets its Parent and lists it in the parent's
    // Buffer<Child>.
    void AttachChild(Entity parent, Entity child);
    // Lists `child` in the owner's Buffer<Child> only: made and destroyed with the owner, placed in
    // world space.
    void LinkChild(Entity owner, Entity child);

    // Components

    // Adds the component, or replaces its value if the entity has it.
    template <class T>
    void Add(Entity e, const T& value = {});
    // Removes the component; false if the entity had none (or is stale).
    template <class T>
    bool Remove(Entity e);
    // False for a stale handle.
    template <class T>
    [[nodiscard]] bool Has(Entity e) const;
    // The entity must be alive and have the component. A shared value is read-only: change it with Add.
    template <class T>
    [[nodiscard]] ValueRef<T> Get(Entity e);
    template <class T>
    [[nodiscard]] const T& Get(Entity e) const;
    // Null when the entity is stale or lacks the component: the check trigger passes want.
    template <class T>
    [[nodiscard]] std::remove_reference_t<ValueRef<T>>* TryGet(Entity e);
    template <class T>
    [[nodiscard]] const T* TryGet(Entity e) const;

    // Adds an empty buffer, or empties the one the entity has.
    template <class T>
    Buffer<T>& AddBuffer(Entity e);
    template <class T>
    [[nodiscard]] Buffer<T>& GetBuffer(Entity e) { return Get<Buffer<T>>(e); }

    // The live entities whose shared component T equals `value` (all entities of one snake).
    template <class T>
        requires SharedComponent<T>
    [[nodiscard]] std::span<const Entity> Group(const T& value) const;

    // The components T of any entities, looked up one by one as TryGet and Has do, with the
    // pool found once: for a pass that looks up thousands of entities it holds no view over (the
    // contacts of a trigger pass). A const T is read-only. Valid until the next structural change.
    template <class T>
    [[nodiscard]] engine::Lookup<T> LookupOf();

    // Iteration

    // A view over the entities that have all of Ts; a const T is read-only.
    //     world.View<Translation, const PieceData>().Without<Disabled>().Each(
    //         [](Entity e, Translation& t, const PieceData& p) { ... });
    // The callback may leave out the leading Entity.
    template <class... Ts>
    [[nodiscard]] engine::View<Ts...> View();
    template <class... Ts, class F>
    void Each(F&& fn);
    // Read-only iteration: every T must be const.
    template <class... Ts, class F>
    void Each(F&& fn) const;

    // Deferred changes

    // The world's command buffer; Systems plays it back after every system's update.
    [[nodiscard]] CommandBuffer& Commands() { return *commands_; }
    void PlaybackCommands();

private:
    template <class... Ts>
    friend class engine::View;
    template <class T>
    friend class engine::Lookup;
    friend class Physics;  // its collider pass reads the pools directly

    // Counts the views being iterated, so structural changes inside them are caught.
    class IterationScope {
    public:
        explicit IterationScope(const World& w) : world_(w) { ++world_.iterating_; }
        ~IterationScope() { --world_.iterating_; }
        IterationScope(const IterationScope&) = delete;
        IterationScope& operator=(const IterationScope&) = delete;

    private:
        const World& world_;
    };

    template <class T>
    [[nodiscard]] detail::Pool<T>* FindPool() const {
        const std::uint32_t id = detail::TypeId<T>();
        return id < pools_.size() ? static_cast<detail::Pool<T>*>(pools_[id].get()) : nullptr;
    }
    template <class T>
    detail::Pool<T>& PoolOf() {
        const std::uint32_t id = detail::TypeId<T>();
        if (id >= pools_.size()) pools_.resize(id + 1);
        if (!pools_[id]) pools_[id] = std::make_unique<detail::Pool<T>>();
        return *static_cast<detail::Pool<T>*>(pools_[id].get());
    }
    void AssertStructuralChangeAllowed() const {
        assert(iterating_ == 0 && "structural change while iterating a view: use a CommandBuffer");
    }
    template <class T>
    void UpdateSkipped(Entity e) {
        if constexpr (std::is_same_v<T, Prefab> || std::is_same_v<T, Disabled>) {
            skipped_[e.index] = Has<Prefab>(e) || Has<Disabled>(e);
        }
    }
    // The entity and its live children, depth first, into `out` (which it clears).
    void CollectFamily(Entity root, std::vector<Entity>& out) const;

    std::vector<std::unique_ptr<detail::PoolBase>> pools_;  // indexed by component type id
    std::vector<std::uint32_t> versions_;                   // per slot; the live entity's version
    std::vector<std::uint8_t> skipped_;                     // per slot: Prefab or Disabled
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveCount_ = 0;
    std::uint64_t structuralChanges_ = 0;
    mutable int iterating_ = 0;
    std::unique_ptr<CommandBuffer> commands_;
    std::vector<Entity> family_;                            // scratch of Destroy and Instantiate
    std::vector<std::pair<Entity, Entity>> copies_;         // scratch of Instantiate
};

// The entities of a world that have every component of Ts, optionally lacking some others.
// Iterates the smallest of the pools and looks the others up, so a rare component leads.
template <class... Ts>
class View {
    static_assert(sizeof...(Ts) > 0, "a view needs at least one component");
    static_assert(((!SharedComponent<std::remove_const_t<Ts>> || std::is_const_v<Ts>) && ...),
                  "a shared component is read-only in a view: change it with World::Add");

public:
    explicit View(World& world) : world_(&world) {}

    // Skips entities that have any of Us (up to four types in all).
    template <class... Us>
    View& Without() {
        ((AddWithout(world_->FindPool<Us>())), ...);
        return *this;
    }

    // Calls fn(Entity, Ts&...) or fn(Ts&...) for every matching entity.
    template <class F>
    void Each(F&& fn) const {
        RunEach(fn, std::index_sequence_for<Ts...>{});
    }

    [[nodiscard]] std::size_t Count() const {
        std::size_t n = 0;
        Each([&n](Entity, Ts&...) { ++n; });
        return n;
    }

    // The first matching entity, or null: for a view that matches one entity (the player's head).
    [[nodiscard]] Entity First() const {
        Entity first;
        Each([&first](Entity e, Ts&...) {
            if (first.IsNull()) first = e;
        });
        return first;
    }

private:
    void AddWithout(const detail::PoolBase* pool) {
        assert(withoutCount_ < without_.size() && "too many excluded components in a view");
        if (pool != nullptr) without_[withoutCount_++] = pool;
    }

    [[nodiscard]] bool Excluded(std::uint32_t index) const {
        for (std::size_t i = 0; i < withoutCount_; ++i) {
            if (without_[i]->Contains(index)) return true;
        }
        return false;
    }

    template <class T>
    static T& Fetch(const detail::PoolSnapshot<std::remove_const_t<T>>& pool, std::uint32_t dense) {
        if constexpr (TagComponent<std::remove_const_t<T>>) {
            return detail::tagInstance<std::remove_const_t<T>>;
        } else {
            return pool.data[dense];
        }
    }

    template <class F, std::size_t... I>
    void RunEach(F& fn, std::index_sequence<I...> indices) const {
        const std::tuple<detail::Pool<std::remove_const_t<Ts>>*...> pools{
            world_->FindPool<std::remove_const_t<Ts>>()...};
        const detail::PoolBase* lead = nullptr;
        std::size_t leadSlot = 0;
        bool missing = false;
        auto consider = [&](const detail::PoolBase* pool, std::size_t slot) {
            if (pool == nullptr) {
                missing = true;
            } else if (lead == nullptr || pool->Size() < lead->Size()) {
                lead = pool;
                leadSlot = slot;
            }
        };
        (consider(std::get<I>(pools), I), ...);
        if (missing) return;

        const World::IterationScope scope(*world_);
        const std::tuple<detail::PoolSnapshot<std::remove_const_t<Ts>>...> snapshots{std::get<I>(pools)->Snapshot()...};
        // One loop per possible leading pool, so that the loop knows at compile time which pool it
        // walks and which it looks up.
        ((leadSlot == I ? Loop<I>(fn, snapshots, lead->Entities(), indices) : void()), ...);
    }

    template <std::size_t Lead, class F, class Snapshots, std::size_t... I>
    void Loop(F& fn, const Snapshots& snapshots, std::span<const Entity> entities, std::index_sequence<I...>) const {
        const std::uint8_t* skipped = world_->skipped_.data();
        const bool anyExcluded = withoutCount_ > 0;
        const auto count = static_cast<std::uint32_t>(entities.size());
        for (std::uint32_t i = 0; i < count; ++i) {
            const Entity e = entities[i];
            if (skipped[e.index] != 0 || (anyExcluded && Excluded(e.index))) continue;
            // The leading pool's position is the loop's own; the others are looked up.
            const std::array<std::uint32_t, sizeof...(Ts)> dense{
                (I == Lead ? i : std::get<I>(snapshots).DenseIndex(e.index))...};
            if ((((I != Lead) && dense[I] == detail::kNoSlot) || ...)) continue;
            if constexpr (std::is_invocable_v<F&, Entity, Ts&...>) {
                fn(e, Fetch<Ts>(std::get<I>(snapshots), dense[I])...);
            } else {
                fn(Fetch<Ts>(std::get<I>(snapshots), dense[I])...);
            }
        }
    }

    World* world_;
    std::array<const detail::PoolBase*, 4> without_{};
    std::size_t withoutCount_ = 0;
};

// See World::LookupOf. Null for a stale handle or an entity without the component, like TryGet.
template <class T>
class Lookup {
    using Value = std::remove_const_t<T>;
    static_assert(!SharedComponent<Value> || std::is_const_v<T>, "a shared component is read-only: change it with World::Add");

public:
    Lookup() = default;

    [[nodiscard]] T* TryGet(Entity e) const {
        static_assert(!TagComponent<Value>, "a tag has no value: use Has");
        const std::uint32_t dense = DenseIndex(e);
        return dense == detail::kNoSlot ? nullptr : pool_.data + dense;
    }
    [[nodiscard]] bool Has(Entity e) const { return DenseIndex(e) != detail::kNoSlot; }

private:
    friend class World;

    [[nodiscard]] std::uint32_t DenseIndex(Entity e) const {
        if (e.index >= versionCount_ || versions_[e.index] != e.version) return detail::kNoSlot;
        return pool_.DenseIndex(e.index);
    }

    const std::uint32_t* versions_ = nullptr;
    std::uint32_t versionCount_ = 0;
    detail::PoolSnapshot<Value> pool_;  // empty when no entity ever had a T
};

// ---- World templates ----

template <class T>
void World::Add(Entity e, const T& value) {
    AssertStructuralChangeAllowed();
    assert(IsAlive(e) && "Add on a stale entity handle");
    detail::Pool<T>& pool = PoolOf<T>();
    if (!pool.Contains(e.index)) ++structuralChanges_;
    pool.Put(e, value);
    UpdateSkipped<T>(e);
}

template <class T>
bool World::Remove(Entity e) {
    AssertStructuralChangeAllowed();
    if (!IsAlive(e)) return false;
    detail::Pool<T>* pool = FindPool<T>();
    const bool removed = pool != nullptr && pool->Remove(e.index);
    if (removed) ++structuralChanges_;
    UpdateSkipped<T>(e);
    return removed;
}

template <class T>
bool World::Has(Entity e) const {
    const detail::Pool<T>* pool = FindPool<T>();
    return pool != nullptr && IsAlive(e) && pool->Contains(e.index);
}

template <class T>
World::ValueRef<T> World::Get(Entity e) {
    auto* component = TryGet<T>(e);
    assert(component != nullptr && "Get on a stale handle or an entity without the component");
    return *component;
}

template <class T>
const T& World::Get(Entity e) const {
    const T* component = TryGet<T>(e);
    assert(component != nullptr && "Get on a stale handle or an entity without the component");
    return *component;
}

template <class T>
std::remove_reference_t<World::ValueRef<T>>* World::TryGet(Entity e) {
    static_assert(!TagComponent<T>, "a tag has no value: use Has");
    detail::Pool<T>* pool = FindPool<T>();
    if (pool == nullptr || !IsAlive(e)) return nullptr;
    const std::uint32_t dense = pool->DenseIndex(e.index);
    return dense == detail::kNoSlot ? nullptr : &pool->At(dense);
}

template <class T>
const T* World::TryGet(Entity e) const {
    static_assert(!TagComponent<T>, "a tag has no value: use Has");
    const detail::Pool<T>* pool = FindPool<T>();
    if (pool == nullptr || !IsAlive(e)) return nullptr;
    const std::uint32_t dense = pool->DenseIndex(e.index);
    return dense == detail::kNoSlot ? nullptr : &pool->At(dense);
}

template <class T>
Buffer<T>& World::AddBuffer(Entity e) {
    AssertStructuralChangeAllowed();
    assert(IsAlive(e) && "AddBuffer on a stale entity handle");
    auto& pool = PoolOf<Buffer<T>>();
    const std::uint32_t dense = pool.DenseIndex(e.index);
    if (dense != detail::kNoSlot) {
        pool.At(dense).clear();
        return pool.At(dense);
    }
    ++structuralChanges_;
    pool.Put(e, {});
    return pool.At(pool.DenseIndex(e.index));
}

template <class T>
    requires SharedComponent<T>
std::span<const Entity> World::Group(const T& value) const {
    const detail::Pool<T>* pool = FindPool<T>();
    return pool == nullptr ? std::span<const Entity>{} : pool->Group(value);
}

template <class T>
engine::Lookup<T> World::LookupOf() {
    engine::Lookup<T> lookup;
    lookup.versions_ = versions_.data();
    lookup.versionCount_ = static_cast<std::uint32_t>(versions_.size());
    if (auto* pool = FindPool<std::remove_const_t<T>>()) lookup.pool_ = pool->Snapshot();
    return lookup;
}

template <class... Ts>
engine::View<Ts...> World::View() {
    return engine::View<Ts...>(*this);
}

template <class... Ts, class F>
void World::Each(F&& fn) {
    engine::View<Ts...>(*this).Each(fn);
}

template <class... Ts, class F>
void World::Each(F&& fn) const {
    static_assert((std::is_const_v<Ts> && ...), "iterating a const World: every component must be const");
    // Safe: a view over const components changes nothing.
    engine::View<Ts...>(const_cast<World&>(*this)).Each(fn);
}

// Where an entity is drawn: its Translation composed with its parents' translations, rotations and
// scales (non-uniform scale when present, else uniform).
[[nodiscard]] float3 WorldPosition(const World& world, Entity e);

} // namespace engine
