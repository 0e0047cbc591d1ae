#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace engine {
namespace {

// Upper bound of grid cells, so that the table of cells stays in a near cache; a wider field gets
// larger cells.
constexpr int kMaxCells = 1 << 14;
// Colliders per cell aimed at: a search reads a little beyond its reach, and the table stays small.
constexpr float kCollidersPerCell = 4;

// Resizes with room to spare, so a field that changes a little from frame to frame stops
// reallocating after the first few steps.
template <class V>
void ResizeWithHeadroom(V& v, std::size_t size) {
    if (size > v.capacity()) v.reserve(size + size / 2);
    v.resize(size);
}

// A little more than the exact reach, so that rounding in the cell arithmetic cannot lose a pair
// that the distance test accepts.
float Reach(float bodyRadius, float radiusBound) { return (bodyRadius + radiusBound) * 1.001f + 1e-3f; }

} // namespace

void Physics::Step(World& world) {
    queriesUsed_ = 0;
    GatherBodies(world);
    const detail::Pool<CircleCollider>* colliderPool = world.FindPool<CircleCollider>();
    PlaceGrid(colliderPool != nullptr ? colliderPool->Size() : 0);
    GatherColliders(world);
    SortColliders();
    for (const Circle& body : bodies_) isBody_[body.entity.index] = 0;
}

void Physics::GatherBodies(World& world) {
    bodies_.clear();
    // One flag per entity slot, so the collider pass can ask any collider whether it is a body.
    if (isBody_.size() < world.versions_.size()) ResizeWithHeadroom(isBody_, world.versions_.size());
    world.Each<const CircleCollider, const Translation, const PhysicsVelocity>(
        [this](Entity e, const CircleCollider& c, const Translation& t, const PhysicsVelocity&) {
            if (!std::isfinite(t.value.x) || !std::isfinite(t.value.z)) return;  // nowhere: meets nothing
            bodies_.push_back({t.value.x, t.value.z, c.WorldRadius(), c.belongsTo, c.collidesWith, e});
            isBody_[e.index] = 1;
        });
}

void Physics::PlaceGrid(std::size_t colliderCount) {
    // Over the bodies and what may touch them (the margin takes the last step's largest collider as
    // a guide): where the grid lies only changes how much a search reads, never what it finds.
    float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
    for (const Circle& body : bodies_) {
        const float reach = body.r + radiusBound_;
        minX = std::min(minX, body.x - reach);
        maxX = std::max(maxX, body.x + reach);
        minZ = std::min(minZ, body.z - reach);
        maxZ = std::max(maxZ, body.z + reach);
    }
    // No bodies, or bodies so far out that the extent overflows: one cell holds everything.
    if (bodies_.empty() || !std::isfinite(maxX - minX) || !std::isfinite(maxZ - minZ)) minX = maxX = minZ = maxZ = 0;
    const float width = std::max(maxX - minX, 1e-3f), height = std::max(maxZ - minZ, 1e-3f);
    const float cells =
        std::clamp(static_cast<float>(colliderCount) / kCollidersPerCell, 1.0f, static_cast<float>(kMaxCells));
    float cell = std::max(std::sqrt(width * height / cells), std::max(width, height) / kMaxCells);
    for (;;) {
        grid_.inverseCell = 1.0f / cell;
        grid_.width = static_cast<int>(width * grid_.inverseCell) + 1;
        grid_.height = static_cast<int>(height * grid_.inverseCell) + 1;
        if (grid_.Cells() <= static_cast<std::size_t>(kMaxCells)) break;
        cell *= 1.25f;
    }
    grid_.minX = minX;
    grid_.minZ = minZ;
    grid_.lastColumn = static_cast<float>(grid_.width - 1);
    grid_.lastRow = static_cast<float>(grid_.height - 1);
}

void Physics::GatherColliders(World& world) {
    colliderCount_ = 0;
    kindCount_ = 0;
    detail::Pool<CircleCollider>* colliderPool = world.FindPool<CircleCollider>();
    detail::Pool<Translation>* translationPool = world.FindPool<Translation>();
    if (bodies_.empty() || colliderPool == nullptr || translationPool == nullptr) {
        radiusBound_ = 0;
        return;
    }
    std::uint32_t layers = 0, meets = 0;
    for (const Circle& body : bodies_) {
        layers |= body.belongsTo;
        meets |= body.collidesWith;
    }
    // At tens of thousands of colliders this loop is the step, so it reads the pools directly
    // rather than through a view, and writes into arrays sized for all of them.
    const Entity* entities = colliderPool->Entities().data();
    const auto count = static_cast<std::uint32_t>(colliderPool->Size());
    const CircleCollider* colliders = colliderPool->Snapshot().data;
    const detail::PoolSnapshot<Translation> translations = translationPool->Snapshot();
    const std::uint8_t* skipped = world.skipped_.data();
    const std::uint8_t* isBody = isBody_.data();
    if (colliders_.size() < count) ResizeWithHeadroom(colliders_, count);
    if (colliderKey_.size() < count) ResizeWithHeadroom(colliderKey_, count);
    ResizeWithHeadroom(cellStart_, kMaxKinds * grid_.Cells() + 1);
    Placed* gathered = colliders_.data();
    std::uint32_t* key = colliderKey_.data();
    std::uint32_t* keyCount = cellStart_.data();
    const Grid grid = grid_;
    const auto cells = static_cast<std::uint32_t>(grid.Cells());
    std::uint32_t kept = 0;
    float bound = 0;
    Filters last;
    std::uint32_t kind = 0, kindBase = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Entity e = entities[i];
        const CircleCollider& c = colliders[i];
        // Pairs of two bodies are found from bodies_ alone.
        if (skipped[e.index] != 0 || isBody[e.index] != 0) continue;
        if ((c.belongsTo & meets) == 0 || (c.collidesWith & layers) == 0) continue;
        const std::uint32_t placed = translations.DenseIndex(e.index);
        if (placed == detail::kNoSlot) continue;
        const float3 p = translations.data[placed].value;
        const float r = c.WorldRadius();
        // Kinds come in long runs (a snake's pieces), so the last one found is asked first. No
        // collider gets here on no layer at all, which the last filters start as.
        const Filters filters{c.belongsTo, c.collidesWith};
        if (filters != last) {
            last = filters;
            kind = KindOf(filters);
            kindBase = kind * cells;
        }
        gathered[kept] = {p.x, p.z, r, e};
        if (kinds_[kind].mixed) {
            if (mixedFilters_.size() < count) ResizeWithHeadroom(mixedFilters_, count);
            mixedFilters_[kept] = filters;
        }
        const std::uint32_t k = kindBase + grid.Cell(p.x, p.z);
        key[kept] = k;
        ++keyCount[k];
        bound = std::max(bound, r);
        ++kept;
    }
    colliderCount_ = kept;
    radiusBound_ = bound;
}

std::uint32_t Physics::KindOf(Filters filters) {
    for (std::uint32_t k = 0; k < kindCount_; ++k) {
        if (kinds_[k].mixed || kinds_[k].filters == filters) return k;
    }
    // A new kind's grid starts empty. The last kind to be made is the mixed one.
    const std::size_t cells = grid_.Cells();
    std::fill_n(cellStart_.begin() + static_cast<std::ptrdiff_t>(kindCount_ * cells), cells, 0u);
    kinds_[kindCount_] = {filters, kindCount_ == kMaxKinds - 1};
    return static_cast<std::uint32_t>(kindCount_++);
}

void Physics::SortColliders() {
    // Counting sort by key: the counts become, by the prefix sum, where each key's run ends, and
    // filling moves them back to where it starts. The entry after the last key ends the last run.
    if (kindCount_ == 0) return;
    const std::size_t keys = kindCount_ * grid_.Cells();
    cellStart_[keys] = 0;
    for (std::size_t i = 1; i <= keys; ++i) cellStart_[i] += cellStart_[i - 1];
    if (sorted_.size() < colliderCount_) ResizeWithHeadroom(sorted_, colliderCount_);
    for (std::size_t k = colliderCount_; k-- > 0;) sorted_[--cellStart_[colliderKey_[k]]] = static_cast<std::uint32_t>(k);
}

std::span<const TriggerEvent> Physics::TriggerEvents() const {
    allBodies_.resize(bodies_.size());
    for (std::uint32_t i = 0; i < allBodies_.size(); ++i) allBodies_[i] = i;
    return EventsOf(allBodies_);
}

std::span<const TriggerEvent> Physics::EventsOf(std::span<const std::uint32_t> bodies) const {
    for (std::size_t q = 0; q < queriesUsed_; ++q) {
        if (std::ranges::equal(queries_[q].bodies, bodies)) return queries_[q].events;
    }
    // A list found earlier in this step stays where it is: moving the queries moves no list.
    if (queriesUsed_ == queries_.size()) queries_.emplace_back();
    Query& query = queries_[queriesUsed_++];
    query.bodies.assign(bodies.begin(), bodies.end());
    query.events.clear();
    FindBodyPairs(bodies, query.events);
    FindColliderPairs(bodies, query.events);
    return query.events;
}

void Physics::FindBodyPairs(std::span<const std::uint32_t> bodies, std::vector<TriggerEvent>& events) const {
    inQuery_.assign(bodies_.size(), 0);
    for (const std::uint32_t b : bodies) inQuery_[b] = 1;
    // Bodies are few (heads and their detectors), so every pair is tested.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        for (std::size_t j = i + 1; j < bodies_.size(); ++j) {
            if ((inQuery_[i] | inQuery_[j]) == 0) continue;
            if (Meet(bodies_[i], bodies_[j])) events.push_back({bodies_[i].entity, bodies_[j].entity});
        }
    }
}

void Physics::FindColliderPairs(std::span<const std::uint32_t> bodies, std::vector<TriggerEvent>& events) const {
    const Placed* colliders = colliders_.data();
    const std::uint32_t* sorted = sorted_.data();
    const Grid grid = grid_;
    const std::size_t cells = grid.Cells();
    for (const std::uint32_t b : bodies) {
        const Circle& body = bodies_[b];
        // Every collider within reach has its centre in the cells of this square; the cells of one
        // row are one run of sorted_.
        const float reach = Reach(body.r, radiusBound_);
        const int x0 = grid.Column(body.x - reach), x1 = grid.Column(body.x + reach);
        const int z0 = grid.Row(body.z - reach), z1 = grid.Row(body.z + reach);
        for (std::size_t k = 0; k < kindCount_; ++k) {
            const Kind& kind = kinds_[k];
            if (!kind.mixed && !kind.filters.Accept(body)) continue;
            const std::uint32_t* cellStart = cellStart_.data() + k * cells;
            for (int z = z0; z <= z1; ++z) {
                const std::size_t row = static_cast<std::size_t>(z) * grid.width;
                const std::uint32_t end = cellStart[row + x1 + 1];
                for (std::uint32_t i = cellStart[row + x0]; i < end; ++i) {
                    const std::uint32_t c = sorted[i];
                    const Placed& collider = colliders[c];
                    const float dx = collider.x - body.x, dz = collider.z - body.z, rs = collider.r + body.r;
                    // Written so that a NaN is no contact.
                    if (!(dx * dx + dz * dz < rs * rs)) continue;
                    if (kind.mixed && !mixedFilters_[c].Accept(body)) continue;
                    events.push_back({collider.entity, body.entity});
                }
            }
        }
    }
}

} // namespace engine
