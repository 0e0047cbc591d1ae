#pragma once
// Materials of the arena: a colour (and for masks a picture) shared by every entity that is drawn
// with it. Entities never hold a material, only its MaterialId in a RenderMaterial component; the
// renderer looks the id up in the game's MaterialTable.
#include <cassert>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/ColorTemplate.h"

// A mask picture: its category (the tab of the mask screen) and its number within that category.
struct MaskPicture {
    int category = 0;
    int number = 0;
    bool operator==(const MaskPicture&) const = default;
};

enum class MaterialKind : std::uint8_t { Solid, Transparent, Glow, Mask, Crown, NoCrown, Food };

// Names a material in a MaterialTable. A released material's id goes stale (its slot gets a new
// version), so an entity left pointing at it draws nothing rather than some later material.
struct MaterialId {
    std::uint32_t index = 0;
    std::uint32_t version = 0;  // 0: no material
    [[nodiscard]] constexpr bool IsNull() const { return version == 0; }
    constexpr bool operator==(const MaterialId&) const = default;
};

// A material. Its colour may change while it is in use (a snake's glow fades in and out); whoever
// draws reads it every frame.
struct Material {
    MaterialKind kind = MaterialKind::Solid;
    Color color;
    std::optional<MaskPicture> mask;  // Mask kind: the picture, or none for the plain base
    MaterialId id;                    // set by MaterialTable::Add
};

// Meshes the arena draws with.
enum class MeshKind : std::uint8_t { None, Quad, Square, Crown, Orb };

// The look of a drawn entity.
struct RenderMesh {
    MeshKind mesh = MeshKind::None;
};
struct RenderMaterial {
    MaterialId material;
};

// The materials that entities may name. Holds one reference to each registered material; a
// material can outlive its release in the hands of whoever else keeps it, but no entity can draw it.
class MaterialTable {
public:
    // Registers the material and stores its id in it.
    MaterialId Add(const std::shared_ptr<Material>& material) {
        assert(material && material->id.IsNull() && "a material is registered once");
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.material = material;
        material->id = {index, slot.version};
        ++live_;
        return material->id;
    }

    // Drops the table's reference; false when the id is already stale.
    bool Release(MaterialId id) {
        if (Get(id) == nullptr) return false;
        Slot& slot = slots_[id.index];
        slot.material.reset();
        slot.version = slot.version + 1 == 0 ? 1 : slot.version + 1;
        free_.push_back(id.index);
        --live_;
        return true;
    }

    // The material, or null for a stale or null id. Valid until that material is released.
    [[nodiscard]] Material* Get(MaterialId id) const {
        if (id.IsNull() || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.version == id.version ? slot.material.get() : nullptr;
    }
    [[nodiscard]] bool IsLive(MaterialId id) const { return Get(id) != nullptr; }
    [[nodiscard]] std::size_t LiveCount() const { return live_; }

private:
    struct Slot {
        std::shared_ptr<Material> material;
        std::uint32_t version = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};
