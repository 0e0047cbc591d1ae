#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace engine {
namespace {

// Upper bound of grid cells; a wider field gets larger cells.
constexpr int kMaxCells = 1 << 16;

// Resizes with room to spare, so a field that changes a little from frame to frame stops
// reallocating after the first few steps.
template <class V>
void ResizeWithHeadroom(V& v, std::size_t size) {
    if (size > v.capacity()) v.reserve(size + size / 2);
    v.resize(size);
}

// A little more than the exact reach, so that rounding in the cell arithmetic cannot lose a pair
// that the exact distance test accepts.
float Reach(float bodyRadius, float radiusBound) { return (bodyRadius + radiusBound) * 1.001f + 1e-3f; }

} // namespace

void Physics::Step(World& world) {
    events_.clear();
    GatherBodies(world);
    if (bodies_.empty()) return;
    if (radiusBound_ < 0) {
        radiusBound_ = 0;
        world.Each<const CircleCollider>(
            [this](const CircleCollider& c) { radiusBound_ = std::max(radiusBound_, c.WorldRadius()); });
    }
    FindBodyPairs();
    BuildGrid();
    FindColliderPairs(world);
    for (const Circle& body : bodies_) isBody_[body.entity.index] = 0;
}

void Physics::GatherBodies(World& world) {
    bodies_.clear();
    // One flag per entity slot, so the collider pass can ask any collider whether it is a body.
    if (isBody_.size() < world.versions_.size()) ResizeWithHeadroom(isBody_, world.versions_.size());
    bodyLayers_ = 0;
    bodyMeets_ = 0;
    world.Each<const CircleCollider, const Translation, const PhysicsVelocity>(
        [this](Entity e, const CircleCollider& c, const Translation& t, const PhysicsVelocity&) {
            if (!std::isfinite(t.value.x) || !std::isfinite(t.value.z)) return;  // nowhere: meets nothing
            bodies_.push_back({t.value.x, t.value.z, c.WorldRadius(), c.belongsTo, c.collidesWith, e});
            bodyLayers_ |= c.belongsTo;
            bodyMeets_ |= c.collidesWith;
            isBody_[e.index] = 1;
        });
}

void Physics::FindBodyPairs() {
    // Bodies are few (heads and their detectors), so every pair is tested.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        for (std::size_t j = i + 1; j < bodies_.size(); ++j) {
            if (Meet(bodies_[i], bodies_[j])) events_.push_back({bodies_[i].entity, bodies_[j].entity});
        }
    }
}

void Physics::BuildGrid() {
    float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY, maxReach = 0;
    for (const Circle& body : bodies_) {
        const float reach = Reach(body.r, radiusBound_);
        minX = std::min(minX, body.x - reach);
        maxX = std::max(maxX, body.x + reach);
        minZ = std::min(minZ, body.z - reach);
        maxZ = std::max(maxZ, body.z + reach);
        maxReach = std::max(maxReach, reach);
    }
    // Cells of about half the largest reach: a body covers at most 5 x 5 cells.
    float cell = std::max(maxReach * 0.5f, 1e-3f);
    const float width = maxX - minX, height = maxZ - minZ;
    for (;;) {
        inverseCell_ = 1.0f / cell;
        gridWidth_ = static_cast<int>(width * inverseCell_) + 1;
        gridHeight_ = static_cast<int>(height * inverseCell_) + 1;
        if (static_cast<double>(gridWidth_) * gridHeight_ <= kMaxCells) break;
        cell *= 1.5f;
    }
    // A ring of empty cells around the bodies' cells: a collider outside the grid is clamped into
    // it and finds nothing there, which costs less than testing the bounds.
    gridMinX_ = minX - cell;
    gridMinZ_ = minZ - cell;
    gridWidth_ += 2;
    gridHeight_ += 2;

    const auto cellOf = [this](float v, float origin, int size) {
        const float f = std::min((v - origin) * inverseCell_, static_cast<float>(size));
        return std::clamp(static_cast<int>(f), 1, size - 2);
    };
    const auto forEachCell = [&](const Circle& body, auto&& fn) {
        const float reach = Reach(body.r, radiusBound_);
        const int x0 = cellOf(body.x - reach, gridMinX_, gridWidth_), x1 = cellOf(body.x + reach, gridMinX_, gridWidth_);
        const int z0 = cellOf(body.z - reach, gridMinZ_, gridHeight_), z1 = cellOf(body.z + reach, gridMinZ_, gridHeight_);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) fn(static_cast<std::size_t>(z) * gridWidth_ + x);
        }
    };
    // Counting sort of the (cell, body) entries. Each cell's count becomes, by the prefix sum, where
    // its range ends, and filling moves it back to where the range starts. The extra last entry ends
    // the last cell.
    ResizeWithHeadroom(cellStart_, static_cast<std::size_t>(gridWidth_) * gridHeight_ + 1);
    std::fill(cellStart_.begin(), cellStart_.end(), 0u);
    for (const Circle& body : bodies_) forEachCell(body, [this](std::size_t c) { ++cellStart_[c]; });
    for (std::size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
    ResizeWithHeadroom(cellBodies_, cellStart_.back());
    for (std::size_t b = bodies_.size(); b-- > 0;) {
        forEachCell(bodies_[b], [&](std::size_t c) { cellBodies_[--cellStart_[c]] = static_cast<std::uint32_t>(b); });
    }
}

void Physics::FindColliderPairs(World& world) {
    // One pass over every collider, in the collider pool's own order, reading each position where it
    // lies. At tens of thousands of colliders this loop is the step, so it reads the pools directly
    // rather than through a view, and works in blocks: gather the positions, find their cells in a
    // loop the compiler can vectorise, and look closer only at colliders whose cell holds a body.
    detail::Pool<CircleCollider>* colliderPool = world.FindPool<CircleCollider>();
    detail::Pool<Translation>* translationPool = world.FindPool<Translation>();
    if (colliderPool == nullptr || translationPool == nullptr) return;
    const Entity* entities = colliderPool->Entities().data();
    const auto count = static_cast<std::uint32_t>(colliderPool->Size());
    const CircleCollider* colliders = colliderPool->Snapshot().data;
    const detail::PoolSnapshot<Translation> translations = translationPool->Snapshot();
    const std::uint8_t* skipped = world.skipped_.data();
    const std::uint8_t* isBody = isBody_.data();

    const float minX = gridMinX_, minZ = gridMinZ_, inverseCell = inverseCell_, bound = radiusBound_;
    const float lastColumn = static_cast<float>(gridWidth_ - 1), lastRow = static_cast<float>(gridHeight_ - 1);
    const int rowLength = gridWidth_;
    const std::uint32_t meets = bodyMeets_, layers = bodyLayers_;
    const std::uint32_t* cellStart = cellStart_.data();
    const std::uint32_t* cellBodies = cellBodies_.data();
    // Where a collider without a position is put: far outside, so it lands in the empty ring.
    constexpr float kNowhere = -1e30f;

    constexpr std::uint32_t kBlock = 256;
    float xs[kBlock], zs[kBlock], rs[kBlock];
    int cells[kBlock];
    float largest = 0;
    for (std::uint32_t base = 0; base < count; base += kBlock) {
        const std::uint32_t n = std::min(kBlock, count - base);
        float blockLargest = 0;
        for (std::uint32_t j = 0; j < n; ++j) {
            const std::uint32_t index = entities[base + j].index;
            const std::uint32_t placed = translations.DenseIndex(index);
            const CircleCollider& c = colliders[base + j];
            rs[j] = c.WorldRadius();
            // The bound covers the colliders that are not bodies: a body's own size is in its reach.
            blockLargest = std::max(blockLargest, isBody[index] != 0 ? 0.0f : rs[j]);
            if (placed == detail::kNoSlot) {
                xs[j] = kNowhere;
                zs[j] = kNowhere;
            } else {
                xs[j] = translations.data[placed].value.x;
                zs[j] = translations.data[placed].value.z;
            }
        }
        largest = std::max(largest, blockLargest);
        for (std::uint32_t j = 0; j < n; ++j) {
            // Clamped into the grid (a point outside lands in the empty ring); a NaN lands at 0.
            const float fx = std::min(std::max(0.0f, (xs[j] - minX) * inverseCell), lastColumn);
            const float fz = std::min(std::max(0.0f, (zs[j] - minZ) * inverseCell), lastRow);
            cells[j] = static_cast<int>(fz) * rowLength + static_cast<int>(fx);
        }
        const bool anyLarge = blockLargest > bound;
        for (std::uint32_t j = 0; j < n; ++j) {
            std::uint32_t k = cellStart[cells[j]];
            const std::uint32_t end = cellStart[cells[j] + 1];
            const bool large = anyLarge && rs[j] > bound;
            if (k == end && !large) continue;
            const Entity e = entities[base + j];
            const CircleCollider& c = colliders[base + j];
            // Pairs of two bodies are FindBodyPairs' work.
            if (skipped[e.index] != 0 || isBody[e.index] != 0 || xs[j] == kNowhere) continue;
            if ((c.belongsTo & meets) == 0 || (c.collidesWith & layers) == 0) continue;
            const Circle collider{xs[j], zs[j], rs[j], c.belongsTo, c.collidesWith, e};
            if (large) {
                // Larger than the grid allows for: rare (a collider that grew this frame), so test
                // every body.
                for (const Circle& body : bodies_) {
                    if (Meet(collider, body)) events_.push_back({e, body.entity});
                }
                continue;
            }
            for (; k < end; ++k) {
                const Circle& body = bodies_[cellBodies[k]];
                if (Meet(collider, body)) events_.push_back({e, body.entity});
            }
        }
    }
    radiusBound_ = largest;
}

} // namespace engine
