#pragma once
// Storage of one component type for the entity world (an implementation detail of World).
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/Entity.h"

namespace engine {

// A shared component holds one value common to a group of entities (all entities of one snake) and
// the world can list the entities holding a given value. A type opts in with
//     static constexpr bool kShared = true;
// and must be comparable with ==. Its value is changed only by World::Add, never through a reference.
template <class T>
concept SharedComponent = requires { requires T::kShared; } && std::equality_comparable<T>;

// A tag has no fields: only its presence counts, and it takes no storage.
template <class T>
concept TagComponent = std::is_empty_v<T> && !SharedComponent<T>;

namespace detail {

inline constexpr std::uint32_t kNoSlot = 0xffffffffu;

// The entities that have one component type: a sparse table from entity slot to a dense position,
// and the dense list of entities beside the dense values, so iteration walks contiguous memory.
class PoolBase {
public:
    virtual ~PoolBase() = default;

    [[nodiscard]] std::uint32_t DenseIndex(std::uint32_t index) const {
        return index < sparse_.size() ? sparse_[index] : kNoSlot;
    }
    [[nodiscard]] bool Contains(std::uint32_t index) const { return DenseIndex(index) != kNoSlot; }
    [[nodiscard]] std::size_t Size() const { return dense_.size(); }
    [[nodiscard]] std::span<const Entity> Entities() const { return dense_; }

    // Removes the component of the entity in slot `index`; false if it had none.
    virtual bool Remove(std::uint32_t index) = 0;
    // Gives `to` a copy of the component of slot `from`, which must have one, with handles remapped.
    virtual void CopyTo(std::uint32_t from, Entity to, const EntityRemap& remap) = 0;

protected:
    std::uint32_t InsertSlot(Entity e) {
        if (e.index >= sparse_.size()) sparse_.resize(e.index + 1, kNoSlot);
        const auto dense = static_cast<std::uint32_t>(dense_.size());
        sparse_[e.index] = dense;
        dense_.push_back(e);
        return dense;
    }

    std::vector<std::uint32_t> sparse_;
    std::vector<Entity> dense_;
};

// A pool's tables as plain pointers for the length of one view iteration, during which they cannot
// move (structural changes are not allowed), so the loop need not reload them.
template <class T>
struct PoolSnapshot {
    const std::uint32_t* sparse = nullptr;
    std::uint32_t sparseSize = 0;
    T* data = nullptr;

    [[nodiscard]] std::uint32_t DenseIndex(std::uint32_t index) const {
        return index < sparseSize ? sparse[index] : kNoSlot;
    }
};

template <class T>
class Pool final : public PoolBase {
public:
    [[nodiscard]] PoolSnapshot<T> Snapshot() {
        return {sparse_.data(), static_cast<std::uint32_t>(sparse_.size()), data_.data()};
    }

    // Adds the component, or replaces its value when the entity has it.
    void Put(Entity e, const T& value) {
        std::uint32_t d = DenseIndex(e.index);
        if (d == kNoSlot) {
            d = InsertSlot(e);
            if constexpr (!TagComponent<T>) data_.push_back(value);
            if constexpr (SharedComponent<T>) JoinGroup(d);
            return;
        }
        if constexpr (SharedComponent<T>) {
            if (data_[d] == value) return;
            LeaveGroup(d);
            data_[d] = value;
            JoinGroup(d);
        } else if constexpr (!TagComponent<T>) {
            data_[d] = value;
        }
    }

    [[nodiscard]] T& At(std::uint32_t dense) { return data_[dense]; }
    [[nodiscard]] const T& At(std::uint32_t dense) const { return data_[dense]; }

    bool Remove(std::uint32_t index) override {
        const std::uint32_t d = DenseIndex(index);
        if (d == kNoSlot) return false;
        if constexpr (SharedComponent<T>) LeaveGroup(d);
        const auto last = static_cast<std::uint32_t>(dense_.size() - 1);
        if (d != last) {
            dense_[d] = dense_[last];
            sparse_[dense_[d].index] = d;
            if constexpr (!TagComponent<T>) data_[d] = std::move(data_[last]);
            if constexpr (SharedComponent<T>) {
                groupSlot_[d] = groupSlot_[last];
                groupPos_[d] = groupPos_[last];
            }
        }
        dense_.pop_back();
        if constexpr (!TagComponent<T>) data_.pop_back();
        if constexpr (SharedComponent<T>) {
            groupSlot_.pop_back();
            groupPos_.pop_back();
        }
        sparse_[index] = kNoSlot;
        return true;
    }

    void CopyTo(std::uint32_t from, Entity to, const EntityRemap& remap) override {
        if constexpr (TagComponent<T>) {
            Put(to, T{});
        } else {
            T copy = data_[DenseIndex(from)];
            if constexpr (kHasEntityFields<T>) ApplyRemap(copy, remap);
            Put(to, copy);
        }
    }

    // The entities whose shared value equals `value`, in no particular order.
    [[nodiscard]] std::span<const Entity> Group(const T& value) const
        requires SharedComponent<T>
    {
        for (const auto& group : groups_) {
            if (group.value == value) return group.members;
        }
        return {};
    }

private:
    struct GroupEntry {
        T value;
        std::vector<Entity> members;
    };

    void JoinGroup(std::uint32_t d) {
        const T& value = data_[d];
        auto slot = static_cast<std::uint32_t>(groups_.size());
        std::uint32_t emptySlot = kNoSlot;
        for (std::uint32_t g = 0; g < groups_.size(); ++g) {
            if (groups_[g].value == value) {
                slot = g;
                break;
            }
            if (emptySlot == kNoSlot && groups_[g].members.empty()) emptySlot = g;
        }
        if (slot == groups_.size()) {
            // An emptied group is reused, keeping its capacity, so respawning snakes do not allocate.
            if (emptySlot != kNoSlot) {
                slot = emptySlot;
                groups_[slot].value = value;
            } else {
                groups_.push_back({value, {}});
            }
        }
        auto& members = groups_[slot].members;
        if (d == groupSlot_.size()) {
            groupSlot_.push_back(slot);
            groupPos_.push_back(static_cast<std::uint32_t>(members.size()));
        } else {
            groupSlot_[d] = slot;
            groupPos_[d] = static_cast<std::uint32_t>(members.size());
        }
        members.push_back(dense_[d]);
    }

    void LeaveGroup(std::uint32_t d) {
        auto& members = groups_[groupSlot_[d]].members;
        const std::uint32_t pos = groupPos_[d];
        const Entity moved = members.back();
        members[pos] = moved;
        members.pop_back();
        if (moved != dense_[d]) groupPos_[DenseIndex(moved.index)] = pos;
    }

    std::vector<T> data_;  // stays empty for a tag
    std::vector<GroupEntry> groups_;                    // shared types only
    std::vector<std::uint32_t> groupSlot_, groupPos_;  // shared types only, per dense position
};

} // namespace detail
} // namespace engine
