#pragma once
// The generic components of the entity world: placement, links between entities, template flags.
#include "engine/Entity.h"
#include "engine/Math.h"

namespace engine {

// Position: in world space, or relative to the Parent when the entity has one.
struct Translation {
    float3 value;
};

struct Rotation {
    quaternion value;
};

// A uniform size factor.
struct Scale {
    float value = 1;
};

// A size factor per axis (a snake's pulse, an orb's drawn size).
struct NonUniformScale {
    float3 value{1, 1, 1};
};

// The entity this one is drawn relative to (a ball or glow visual on its head or piece).
struct Parent {
    Entity value;
};
inline void RemapEntities(Parent& c, const EntityRemap& remap) { remap(c.value); }

// Element of the Buffer<Child> that lists the entities made and destroyed with this one: Instantiate
// copies them, Destroy removes them. A child need not have a Parent (a detector that moves in world
// space is still a child of its head's template). Destroyed children stay listed as stale handles,
// which both operations skip.
struct Child {
    Entity value;
};
inline void RemapEntities(Child& c, const EntityRemap& remap) { remap(c.value); }

// Marks a template entity: views skip it; Instantiate copies it without this tag.
struct Prefab {};

// Views skip a disabled entity; it keeps its components and is copied disabled.
struct Disabled {};

} // namespace engine
