#pragma once
// Structural changes recorded while iterating a view and played back afterwards, in order.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/World.h"

namespace engine {

// Components passed to a command buffer are copied as bytes, so they must be trivially copyable
// (plain structs are). Buffers are made with AddBuffer and filled with AppendToBuffer.
class CommandBuffer {
public:
    // A placeholder for an entity made at playback. It may be used in later commands of this buffer
    // and in handle fields of components they add (resolved through RemapEntities); nowhere else.
    [[nodiscard]] Entity Create();
    [[nodiscard]] Entity Instantiate(Entity source);
    // Destroys with children, like World::Destroy.
    void Destroy(Entity e);

    // Adds or replaces, like World::Add.
    template <class T>
    void Add(Entity e, const T& value = {}) {
        static_assert(std::is_trivially_copyable_v<T>, "a command buffer copies components as bytes");
        Record(e, &ApplyAdd<T>, Store(value));
    }
    template <class T>
    void Remove(Entity e) {
        Record(e, &ApplyRemove<T>, 0);
    }
    // Adds an empty buffer or empties the entity's buffer.
    template <class T>
    void AddBuffer(Entity e) {
        Record(e, &ApplyAddBuffer<T>, 0);
    }
    // Appends to the entity's buffer, adding the buffer if it has none.
    template <class T>
    void AppendToBuffer(Entity e, const T& element) {
        static_assert(std::is_trivially_copyable_v<T>, "a command buffer copies buffer elements as bytes");
        Record(e, &ApplyAppend<T>, Store(element));
    }

    // Runs the commands in the order recorded and empties the buffer. A command on an entity that
    // is not alive when its turn comes (destroyed by an earlier command or meanwhile) is dropped.
    void Playback(World& world);
    [[nodiscard]] bool Empty() const { return commands_.empty(); }
    void Clear();

private:
    using ApplyFn = void (*)(World&, Entity, const std::byte*, const EntityRemap&);
    enum class Op : std::uint8_t { Create, Instantiate, Destroy, Apply };
    struct Command {
        Op op = Op::Apply;
        Entity entity;               // target, or the source of Instantiate
        std::uint32_t placeholder = 0;  // Create and Instantiate: which placeholder the result fills
        std::uint32_t payload = 0;      // offset of the value in payload_
        ApplyFn apply = nullptr;
    };

    void Record(Entity e, ApplyFn apply, std::uint32_t payload) {
        commands_.push_back({Op::Apply, e, 0, payload, apply});
    }

    template <class T>
    std::uint32_t Store(const T& value) {
        if constexpr (TagComponent<T>) {
            return 0;
        } else {
            const auto offset = static_cast<std::uint32_t>(payload_.size());
            payload_.resize(payload_.size() + sizeof(T));
            std::memcpy(payload_.data() + offset, &value, sizeof(T));
            return offset;
        }
    }

    template <class T>
    static T Load(const std::byte* bytes, const EntityRemap& remap) {
        T value{};
        if constexpr (!TagComponent<T>) {
            std::memcpy(&value, bytes, sizeof(T));
            if constexpr (detail::kHasEntityFields<T>) detail::ApplyRemap(value, remap);
        }
        return value;
    }

    template <class T>
    static void ApplyAdd(World& world, Entity e, const std::byte* bytes, const EntityRemap& remap) {
        world.Add<T>(e, Load<T>(bytes, remap));
    }
    template <class T>
    static void ApplyRemove(World& world, Entity e, const std::byte*, const EntityRemap&) {
        world.Remove<T>(e);
    }
    template <class T>
    static void ApplyAddBuffer(World& world, Entity e, const std::byte*, const EntityRemap&) {
        world.AddBuffer<T>(e);
    }
    template <class T>
    static void ApplyAppend(World& world, Entity e, const std::byte* bytes, const EntityRemap& remap) {
        Buffer<T>* buffer = world.TryGet<Buffer<T>>(e);
        if (buffer == nullptr) buffer = &world.AddBuffer<T>(e);
        buffer->push_back(Load<T>(bytes, remap));
    }

    [[nodiscard]] Entity Resolve(Entity e) const {
        return e.version == detail::kPlaceholderVersion ? resolved_[e.index] : e;
    }

    std::vector<Command> commands_;
    std::vector<std::byte> payload_;
    std::vector<Entity> resolved_;  // playback: placeholder number -> the entity made for it
    std::uint32_t placeholders_ = 0;
};

} // namespace engine
