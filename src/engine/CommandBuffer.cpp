/*
 * Records commands against numbered placeholders, then runs them in order on a world, filling in
 * the real entities as they are made.
 */
#include "engine/CommandBuffer.h"

namespace engine {

Entity CommandBuffer::Create() {
    commands_.push_back({Op::Create, Entity{}, placeholders_, 0, nullptr});
    return {placeholders_++, detail::kPlaceholderVersion};
}

Entity CommandBuffer::Instantiate(Entity source) {
    commands_.push_back({Op::Instantiate, source, placeholders_, 0, nullptr});
    return {placeholders_++, detail::kPlaceholderVersion};
}

void CommandBuffer::Destroy(Entity e) { commands_.push_back({Op::Destroy, e, 0, 0, nullptr}); }

void CommandBuffer::Playback(World& world) {
    if (commands_.empty()) return;
    resolved_.assign(placeholders_, Entity{});
    const EntityRemap remap(resolved_, detail::kPlaceholderVersion);
    for (const Command& command : commands_) {
        // Looked up at its turn, not beforehand, since an earlier Create or Instantiate in this
        // same loop fills the slot.
        const Entity target = Resolve(command.entity);
        switch (command.op) {
        case Op::Create:
            resolved_[command.placeholder] = world.Create();
            break;
        case Op::Instantiate:
            if (world.IsAlive(target)) resolved_[command.placeholder] = world.Instantiate(target);
            break;
        case Op::Destroy:
            world.Destroy(target);
            break;
        case Op::Apply:
            // The payload is kept as an offset because payload_ may move as it grows during
            // recording.
            if (world.IsAlive(target)) command.apply(world, target, payload_.data() + command.payload, remap);
            break;
        }
    }
    Clear();
}

void CommandBuffer::Clear() {
    commands_.clear();
    payload_.clear();
    // Numbering restarts at 0, so a placeholder kept from before would now name a different
    // entity.
    placeholders_ = 0;
}

} // namespace engine
