/*
 * Creates, destroys and copies entities together with their children, and computes where an entity
 * stands in the world. A handle is a slot index plus a version; destroying raises the slot's
 * version, which makes old handles stale, and queues the slot for reuse. Destroying and copying
 * both first gather the family into a shared scratch list, then work through the component pools.
 */
#include "engine/World.h"

#include <algorithm>
#include <atomic>

#include "engine/CommandBuffer.h"

namespace engine {

std::uint32_t detail::NextTypeId() {
    // The ids index World's pools_, so they count up from 0; the atomic keeps them distinct if
    // threads ask at once.
    static std::atomic<std::uint32_t> next{0};
    return next++;
}

World::World() : commands_(std::make_unique<CommandBuffer>()) {}

// Defined here because unique_ptr needs the complete CommandBuffer to delete it, and the header
// only declares that class.
World::~World() = default;

Entity World::Create() {
    AssertStructuralChangeAllowed();
    ++structuralChanges_;
    ++liveCount_;
    if (!freeSlots_.empty()) {
        const std::uint32_t index = freeSlots_.back();
        freeSlots_.pop_back();
        // Destroy has already raised this slot's version, so it is used as it stands.
        return {index, versions_[index]};
    }
    const auto index = static_cast<std::uint32_t>(versions_.size());
    versions_.push_back(1);
    skipped_.push_back(0);
    return {index, 1};
}

// The order is breadth first: if A has children B and C, and B has D, the result is A, B, C, D.
void World::CollectFamily(Entity root, std::vector<Entity>& out) const {
    out.clear();
    out.push_back(root);
    // `out` doubles as the work list: each entity's children are appended after it.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Buffer<Child>* children = TryGet<Buffer<Child>>(out[i]);
        if (children == nullptr) continue;
        for (const Child& child : *children) {
            // Destroy does not edit the parent's list, so a child destroyed on its own stays there
            // as a stale handle.
            if (!IsAlive(child.value)) continue;
            assert(std::find(out.begin(), out.end(), child.value) == out.end() &&
                   "an entity is listed as a child twice, or its children form a loop");
            out.push_back(child.value);
        }
    }
}

bool World::Destroy(Entity e) {
    AssertStructuralChangeAllowed();
    if (!IsAlive(e)) return false;
    ++structuralChanges_;
    // The family is gathered first, because the removals below also take away the child buffers it
    // is read from.
    CollectFamily(e, family_);
    for (const Entity member : family_) {
        for (auto& pool : pools_) {
            if (pool) pool->Remove(member.index);
        }
        std::uint32_t& version = versions_[member.index];
        // Version 0xfffffffe is followed by 1, which passes over both the placeholder and 0.
        version = version + 1 == detail::kPlaceholderVersion ? 1 : version + 1;
        skipped_[member.index] = 0;
        freeSlots_.push_back(member.index);
        --liveCount_;
    }
    return true;
}

Entity World::Instantiate(Entity source) {
    AssertStructuralChangeAllowed();
    assert(IsAlive(source) && "Instantiate from a stale entity handle");
    CollectFamily(source, family_);
    copies_.clear();
    // All copies exist before any component is copied, so the remap knows every pair, whichever
    // way the handles point.
    for (const Entity original : family_) copies_.emplace_back(original, Create());

    const EntityRemap remap(copies_);
    const detail::PoolBase* prefabPool = FindPool<Prefab>();
    for (auto& pool : pools_) {
        if (!pool || pool.get() == prefabPool) continue;
        for (const auto& [original, copy] : copies_) {
            if (pool->Contains(original.index)) pool->CopyTo(original.index, copy, remap);
        }
    }
    // CopyTo bypasses Add, which would set this flag. Prefab was not copied, so Disabled alone
    // decides.
    for (const auto& [original, copy] : copies_) skipped_[copy.index] = Has<Disabled>(copy);
    return copies_.front().second;
}

void World::AttachChild(Entity parent, Entity child) {
    Add(child, Parent{parent});
    LinkChild(parent, child);
}

void World::LinkChild(Entity owner, Entity child) {
    AssertStructuralChangeAllowed();
    assert(IsAlive(owner) && IsAlive(child) && "LinkChild with a stale entity handle");
    Buffer<Child>* children = TryGet<Buffer<Child>>(owner);
    // AddBuffer empties an existing list, so it is called only when there is none.
    if (children == nullptr) children = &AddBuffer<Child>(owner);
    children->push_back({child});
}

void World::PlaybackCommands() { commands_->Playback(*this); }

// A child at (1, 0, 0) under a parent with scale 2 and translation (5, 0, 0) ends at (7, 0, 0).
// The entity's own scale and rotation play no part, and a missing component changes nothing. The
// parent links must not form a loop, or the walk would not end.
float3 WorldPosition(const World& world, Entity e) {
    const Translation* translation = world.TryGet<Translation>(e);
    float3 position = translation != nullptr ? translation->value : float3{};
    // Walk up the parents: each one scales, rotates and moves what is below it.
    for (const Parent* parent = world.TryGet<Parent>(e); parent != nullptr;
         parent = world.TryGet<Parent>(parent->value)) {
        const Entity p = parent->value;
        if (const auto* s = world.TryGet<NonUniformScale>(p)) {
            position = {position.x * s->value.x, position.y * s->value.y, position.z * s->value.z};
        } else if (const auto* u = world.TryGet<Scale>(p)) {
            position *= u->value;
        }
        if (const auto* r = world.TryGet<Rotation>(p)) position = r->value * position;
        if (const auto* t = world.TryGet<Translation>(p)) position += t->value;
    }
    return position;
}

} // namespace engine
