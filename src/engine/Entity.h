#pragma once
// Entity handles of the entity world, and how copied components are pointed at copied entities.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

// A handle to an entity: its slot and the version of that slot when the entity was made.
// A destroyed entity's slot gets a new version, so an old handle is detected as stale
// (World::IsAlive is false) instead of silently naming whatever reuses the slot.
// Version 0 is the null handle; components keep handles, never pointers.
struct Entity {
    std::uint32_t index = 0;
    std::uint32_t version = 0;

    [[nodiscard]] static constexpr Entity Null() { return {}; }
    [[nodiscard]] constexpr bool IsNull() const { return version == 0; }
    constexpr bool operator==(const Entity&) const = default;
};

// A per-entity growable array component (for example a snake's trail): use Buffer<Element> as the
// component type, or World::AddBuffer/GetBuffer.
template <class T>
using Buffer = std::vector<T>;

// Rewrites handles in a copied component. Instantiate uses it to point the copy's links at the
// copied children instead of the template's; command playback uses it to resolve entities that
// the same command buffer created.
class EntityRemap {
public:
    // Every handle equal to some pair's first becomes its second.
    explicit EntityRemap(std::span<const std::pair<Entity, Entity>> pairs) : pairs_(pairs) {}
    // Every placeholder handle made by a command buffer becomes the entity it stands for.
    explicit EntityRemap(std::span<const Entity> placeholders, std::uint32_t placeholderVersion)
        : placeholders_(placeholders), placeholderVersion_(placeholderVersion) {}

    void operator()(Entity& e) const {
        if (placeholderVersion_ != 0) {
            if (e.version == placeholderVersion_ && e.index < placeholders_.size()) e = placeholders_[e.index];
            return;
        }
        for (const auto& [from, to] : pairs_) {
            if (from == e) {
                e = to;
                return;
            }
        }
    }

private:
    std::span<const std::pair<Entity, Entity>> pairs_;
    std::span<const Entity> placeholders_;
    std::uint32_t placeholderVersion_ = 0;
};

// A component that holds handles to other entities declares them with a free function beside it,
//     inline void RemapEntities(SnakeGlowData& c, const engine::EntityRemap& remap) { remap(c.glowEntity); }
// found by argument-dependent lookup. Without it, a copy made by Instantiate keeps pointing at the
// template's entities.
namespace detail {
template <class T>
struct IsBuffer : std::false_type {};
template <class T>
struct IsBuffer<std::vector<T>> : std::true_type {};

template <class T>
void ApplyRemap(T& component, const EntityRemap& remap) {
    if constexpr (IsBuffer<T>::value) {
        for (auto& element : component) ApplyRemap(element, remap);
    } else if constexpr (requires { RemapEntities(component, remap); }) {
        RemapEntities(component, remap);
    }
}

template <class T>
inline constexpr bool kHasEntityFields =
    IsBuffer<T>::value || requires(T& c, const EntityRemap& r) { RemapEntities(c, r); };

// A small dense number per type (components, systems), shared by all worlds; it indexes a world's pools.
std::uint32_t NextTypeId();
template <class T>
std::uint32_t TypeId() {
    static const std::uint32_t id = NextTypeId();
    return id;
}
} // namespace detail

} // namespace engine
