#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace engine {
namespace {

// Bounds of the cells laid out for a kind of collider: at most this many, so that the table of
// cells stays in a near cache (a wider spread of bodies gets larger cells), and no more than the
// kind has colliders, unless it has fewer than kMinCells.
constexpr int kMaxCells = 1 << 12;
constexpr float kMinCells = 16;
// Cell width per body reach: finer cells list a body in more of them, but leave fewer colliders
// in its cells that it does not reach.
constexpr float kCellPerReach = 0.5f;

// Resizes with room to spare, so a field that changes a little from frame to frame stops
// reallocating after the first few steps.
template <class V>
void ResizeWithHeadroom(V& v, std::size_t size) {
    if (size > v.capacity()) v.reserve(size + size / 2);
    v.resize(size);
}

// Where one run of colliders with the same filters is written (see GatherRun), and how far.
struct RunOut {
    float* radii;
    Entity* entities;
    std::uint32_t* placedAt;  // the dense index of each one's Translation
    std::size_t kept;         // written so far
    float bound;              // the largest radius written so far
};

// The colliders from `i` on, while their filters stay the same, that take part in the step and
// have a place: onto `out`. Returns where the run ends. A function of its own, so that its loop
// has the registers to itself.
[[gnu::noinline]] std::uint32_t GatherRun(const CircleCollider* colliders, const Entity* entities, std::uint32_t i,
                                          std::uint32_t count, std::uint32_t belongsTo, std::uint32_t collidesWith,
                                          const std::uint8_t* excluded, const std::uint32_t* sparse,
                                          std::uint32_t sparseSize, RunOut& out) {
    float* const radii = out.radii;
    Entity* const kept = out.entities;
    std::uint32_t* const placedAt = out.placedAt;
    std::size_t n = out.kept;
    float bound = out.bound;
    for (; i < count && colliders[i].belongsTo == belongsTo && colliders[i].collidesWith == collidesWith; ++i) {
        const Entity e = entities[i];
        if (excluded[e.index] != 0 || e.index >= sparseSize) continue;
        const std::uint32_t placed = sparse[e.index];
        if (placed == detail::kNoSlot) continue;
        const float r = colliders[i].WorldRadius();
        placedAt[n] = placed;
        radii[n] = r;
        kept[n] = e;
        ++n;
        bound = std::max(bound, r);
    }
    out.kept = n;
    out.bound = bound;
    return i;
}

// A little more than the exact reach, so that rounding in the cell arithmetic cannot lose a pair
// that the distance test accepts.
float Reach(float bodyRadius, float radiusBound) { return (bodyRadius + radiusBound) * 1.001f + 1e-3f; }

} // namespace

void Physics::Step(World& world) {
    queriesUsed_ = 0;
    for (KindCells& cells : cells_) cells.laidOut = false;
    GatherBodies(world);
    GatherColliders(world);
}

void Physics::GatherBodies(World& world) {
    bodies_.clear();
    // One flag per entity slot, so the collider pass asks any collider once whether it takes no
    // part (tagged Prefab or Disabled) or is a body.
    if (excluded_.capacity() < world.skipped_.size()) excluded_.reserve(world.skipped_.size() + world.skipped_.size() / 2);
    excluded_.assign(world.skipped_.begin(), world.skipped_.end());
    world.Each<const CircleCollider, const Translation, const PhysicsVelocity>(
        [this](Entity e, const CircleCollider& c, const Translation& t, const PhysicsVelocity&) {
            if (!std::isfinite(t.value.x) || !std::isfinite(t.value.z)) return;  // nowhere: meets nothing
            bodies_.push_back({t.value.x, t.value.z, c.WorldRadius(), c.belongsTo, c.collidesWith, e});
            excluded_[e.index] = 1;
        });
}

void Physics::GatherColliders(World& world) {
    kindCount_ = 0;
    detail::Pool<CircleCollider>* colliderPool = world.FindPool<CircleCollider>();
    detail::Pool<Translation>* translationPool = world.FindPool<Translation>();
    if (bodies_.empty() || colliderPool == nullptr || translationPool == nullptr) return;
    std::uint32_t layers = 0, meets = 0;
    for (const Circle& body : bodies_) {
        layers |= body.belongsTo;
        meets |= body.collidesWith;
    }
    // At tens of thousands of colliders this loop is the step, so it reads the pools directly
    // rather than through a view, and does per collider only what differs between colliders.
    const Entity* entities = colliderPool->Entities().data();
    const auto count = static_cast<std::uint32_t>(colliderPool->Size());
    const CircleCollider* colliders = colliderPool->Snapshot().data;
    const detail::PoolSnapshot<Translation> translations = translationPool->Snapshot();
    const std::uint8_t* excluded = excluded_.data();
    if (placedAt_.size() < count) ResizeWithHeadroom(placedAt_, count);
    // Colliders come in long runs of the same filters (a snake's pieces), so whether a run meets
    // any body, and its kind, are found once per run, and the loop over a run does per collider
    // only what differs between them. Each kind has room for every collider, so that the loop
    // writes without asking.
    const auto filtersOf = [colliders](std::uint32_t i) { return Filters{colliders[i].belongsTo, colliders[i].collidesWith}; };
    // The colliders from `i` on while the filters stay `filters`, onto the end of `kind`; returns
    // where the run ends. In two loops, each with few enough pointers to keep them all at hand:
    // first which colliders take part and where their places are, then the places.
    std::uint32_t* const placedAt = placedAt_.data();
    const auto gatherRun = [&](Kind& kind, Filters filters, std::uint32_t i) {
        const std::size_t first = kind.count;
        RunOut out{kind.rs.data(), kind.entities.data(), placedAt, first, kind.radiusBound};
        i = GatherRun(colliders, entities, i, count, filters.belongsTo, filters.collidesWith, excluded,
                      translations.sparse, translations.sparseSize, out);
        const std::size_t kept = out.kept;
        if (kind.mixed) std::fill(kind.mixedFilters.begin() + static_cast<std::ptrdiff_t>(first),
                                  kind.mixedFilters.begin() + static_cast<std::ptrdiff_t>(kept), filters);
        float* const outX = kind.xs.data();
        float* const outZ = kind.zs.data();
        const Translation* const places = translations.data;
        for (std::size_t k = first; k < kept; ++k) {
            const float3& p = places[placedAt[k]].value;
            outX[k] = p.x;
            outZ[k] = p.z;
        }
        kind.count = kept;
        kind.radiusBound = out.bound;
        return i;
    };
    std::uint32_t i = 0;
    while (i < count) {
        const Filters filters = filtersOf(i);
        if ((filters.belongsTo & meets) == 0 || (filters.collidesWith & layers) == 0) {
            // Meets no body: the run is passed over.
            while (++i < count && filtersOf(i) == filters) {
            }
            continue;
        }
        // The kind is found at the run's first collider that takes part (pairs of two bodies are
        // found from bodies_ alone), so that kinds are made in the order their colliders come.
        while (i < count && filtersOf(i) == filters && excluded[entities[i].index] != 0) ++i;
        if (i == count || !(filtersOf(i) == filters)) continue;
        Kind& kind = kinds_[KindOf(filters)];
        if (kind.xs.size() < count) {
            ResizeWithHeadroom(kind.xs, count);
            ResizeWithHeadroom(kind.zs, count);
            ResizeWithHeadroom(kind.rs, count);
            ResizeWithHeadroom(kind.entities, count);
        }
        if (kind.mixed && kind.mixedFilters.size() < count) ResizeWithHeadroom(kind.mixedFilters, count);
        i = gatherRun(kind, filters, i);
    }
}

std::uint32_t Physics::KindOf(Filters filters) {
    for (std::uint32_t k = 0; k < kindCount_; ++k) {
        if (kinds_[k].mixed || kinds_[k].filters == filters) return k;
    }
    // A new kind starts empty. The last kind to be made is the mixed one.
    Kind& kind = kinds_[kindCount_];
    kind.filters = filters;
    kind.mixed = kindCount_ == kMaxKinds - 1;
    kind.count = 0;
    kind.radiusBound = 0;
    return static_cast<std::uint32_t>(kindCount_++);
}

std::span<const TriggerEvent> Physics::TriggerEvents() const {
    allBodies_.resize(bodies_.size());
    for (std::uint32_t i = 0; i < allBodies_.size(); ++i) allBodies_[i] = i;
    return EventsOf(allBodies_, ~0u);
}

std::span<const TriggerEvent> Physics::EventsOf(std::span<const std::uint32_t> bodies, std::uint32_t layers) const {
    for (std::size_t q = 0; q < queriesUsed_; ++q) {
        if (queries_[q].layers == layers && std::equal(queries_[q].bodies.begin(), queries_[q].bodies.end(), bodies.begin(), bodies.end())) return queries_[q].events.Listed();
    }
    // A list found earlier in this step stays where it is: moving the queries moves no list.
    if (queriesUsed_ == queries_.size()) queries_.emplace_back();
    Query& query = queries_[queriesUsed_++];
    query.bodies.assign(bodies.begin(), bodies.end());
    query.layers = layers;
    query.events.count = 0;
    Search(bodies, layers, query.events);
    return query.events.Listed();
}

void Physics::ForEachEventOf(std::span<const std::uint32_t> bodies, std::uint32_t layers,
                             const std::function<void(std::span<const TriggerEvent>)>& visit) const {
    batch_.count = 0;
    batch_.drain = &visit;
    // Room for a batch that stays in a near cache, made once.
    if (batch_.room.size() < kBatch) batch_.room.resize(kBatch);
    Search(bodies, layers, batch_);
    if (batch_.count > 0) visit(batch_.Listed());
    batch_.drain = nullptr;
}

void Physics::Search(std::span<const std::uint32_t> bodies, std::uint32_t layers, EventList& events) const {
    FindBodyPairs(bodies, layers, events);
    for (std::size_t k = 0; k < kindCount_; ++k) {
        const Kind& kind = kinds_[k];
        // The bodies this kind could meet: a kind on none of the layers, or that meets none of the
        // bodies, is not read at all.
        if (!kind.mixed && (kind.filters.belongsTo & layers) == 0) continue;
        kindBodies_.clear();
        for (const std::uint32_t b : bodies) {
            if (kind.mixed || kind.filters.Accept(bodies_[b])) kindBodies_.push_back(b);
        }
        if (!kindBodies_.empty()) FindColliderPairs(k, kindBodies_, layers, events);
    }
}

void Physics::FindBodyPairs(std::span<const std::uint32_t> bodies, std::uint32_t layers,
                            EventList& events) const {
    // The other side must be a body on one of the layers: most searches (an eater's orbs, a head's
    // pieces) have none, and then no pair is tested.
    onLayers_.clear();
    for (std::uint32_t b = 0; b < bodies_.size(); ++b) {
        if ((bodies_[b].belongsTo & layers) != 0) onLayers_.push_back(b);
    }
    if (onLayers_.empty()) return;
    inQuery_.assign(bodies_.size(), 0);
    for (const std::uint32_t b : bodies) inQuery_[b] = 1;
    // Bodies are few (heads and their detectors), so every such pair is tested. A pair of two
    // wanted bodies on the layers comes up twice and is taken once.
    for (const std::uint32_t other : onLayers_) {
        const bool otherWanted = inQuery_[other] != 0;
        for (const std::uint32_t b : bodies) {
            if (b == other || (otherWanted && (bodies_[b].belongsTo & layers) != 0 && b > other)) continue;
            if (!Meet(bodies_[b], bodies_[other])) continue;
            const auto [first, second] = std::minmax(b, other);
            events.Add({bodies_[first].entity, bodies_[second].entity});
        }
    }
}

void Physics::LayOut(const Kind& kind, KindCells& cells) const {
    cells.laidOut = true;
    // The cells span the reach of the bodies that meet the kind: a collider outside it meets none
    // of them. They are a fraction of the shortest such reach wide, so that a search for the
    // smallest bodies reads few colliders that its bodies do not reach, and a wide body is listed
    // in many cells, which costs little: bodies are few.
    float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY, shortest = INFINITY;
    for (const Circle& body : bodies_) {
        if (!kind.mixed && !kind.filters.Accept(body)) continue;
        const float reach = Reach(body.r, kind.radiusBound);
        minX = std::min(minX, body.x - reach);
        maxX = std::max(maxX, body.x + reach);
        minZ = std::min(minZ, body.z - reach);
        maxZ = std::max(maxZ, body.z + reach);
        shortest = std::min(shortest, reach);
    }
    cells.reachesNothing = !(minX <= maxX && minZ <= maxZ);
    if (cells.reachesNothing) return;

    // Bodies so far apart that the extent overflows share one cell.
    const float width = maxX - minX, height = maxZ - minZ;
    Grid grid;
    grid.minX = minX;
    grid.minZ = minZ;
    if (std::isfinite(width) && std::isfinite(height) && std::isfinite(shortest)) {
        // No more cells than colliders, so that a search's work per cell stays below its work
        // per collider.
        const float maxCells = std::clamp(static_cast<float>(kind.count), kMinCells, static_cast<float>(kMaxCells));
        float cell = std::max({kCellPerReach * shortest, std::sqrt(width * height / maxCells), 1e-3f});
        for (;;) {
            grid.inverseCell = 1.0f / cell;
            grid.width = static_cast<int>(width * grid.inverseCell) + 1;
            grid.height = static_cast<int>(height * grid.inverseCell) + 1;
            if (static_cast<float>(grid.Cells()) <= maxCells) break;
            cell *= 1.25f;
        }
    } else {
        grid.inverseCell = 0;
    }
    grid.lastColumn = static_cast<float>(grid.width - 1);
    grid.lastRow = static_cast<float>(grid.height - 1);
    cells.grid = grid;

    // First the cell of each collider, in a loop of arithmetic alone that works on several at
    // once; one out of reach (a NaN is) is put in the cell after the last.
    const auto count = static_cast<std::uint32_t>(kind.count);
    if (cells.cellOf.size() < count) ResizeWithHeadroom(cells.cellOf, count);
    std::uint32_t* cellOf = cells.cellOf.data();
    const auto outside = static_cast<std::uint32_t>(grid.Cells());
    const auto columns = static_cast<std::uint32_t>(grid.width);
    const float* xs = kind.xs.data();
    const float* zs = kind.zs.data();
    for (std::uint32_t i = 0; i < count; ++i) {
        const float x = xs[i], z = zs[i];
        const bool inReach = (x >= minX) & (x <= maxX) & (z >= minZ) & (z <= maxZ);
        const std::uint32_t cell = static_cast<std::uint32_t>(grid.Row(z)) * columns + static_cast<std::uint32_t>(grid.Column(x));
        cellOf[i] = inReach ? cell : outside;
    }
}

void Physics::PlaceBodies(std::span<const std::uint32_t> bodies, float radiusBound, const Grid& grid) const {
    // Counting sort of (cell, body) entries: the counts become, by the prefix sum, where each cell's
    // run ends, and filling moves them back to where it starts. The entry after the last cell ends
    // the last run. The entry after the end makes one more cell, always empty, where the colliders
    // out of reach are.
    const std::size_t cells = grid.Cells();
    // Kinds lay out grids of different sizes: room for the largest once.
    cellStart_.reserve(kMaxCells + 2);
    cellStart_.assign(cells + 2, 0);
    const auto eachCell = [&grid, radiusBound](const Circle& body, auto&& visit) {
        const float reach = Reach(body.r, radiusBound);
        const int x0 = grid.Column(body.x - reach), x1 = grid.Column(body.x + reach);
        const int z0 = grid.Row(body.z - reach), z1 = grid.Row(body.z + reach);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) visit(static_cast<std::size_t>(z) * grid.width + x);
        }
    };
    for (const std::uint32_t b : bodies) eachCell(bodies_[b], [this](std::size_t c) { ++cellStart_[c]; });
    for (std::size_t c = 1; c < cells; ++c) cellStart_[c] += cellStart_[c - 1];
    const std::uint32_t entries = cellStart_[cells - 1];
    cellStart_[cells] = entries;
    cellStart_[cells + 1] = entries;
    if (cellBodies_.size() < entries) ResizeWithHeadroom(cellBodies_, entries);
    for (std::size_t i = bodies.size(); i-- > 0;) {
        const std::uint32_t b = bodies[i];
        const Circle& body = bodies_[b];
        const Placed placed{body.x, body.z, body.r, b, body.entity};
        eachCell(body, [this, &placed](std::size_t c) { cellBodies_[--cellStart_[c]] = placed; });
    }
}

void Physics::FindColliderPairs(std::size_t kindIndex, std::span<const std::uint32_t> bodies, std::uint32_t layers,
                                EventList& events) const {
    const Kind& kind = kinds_[kindIndex];
    if (kind.count == 0) return;
    KindCells& cells = cells_[kindIndex];
    if (!cells.laidOut) LayOut(kind, cells);
    if (cells.reachesNothing) return;
    PlaceBodies(bodies, kind.radiusBound, cells.grid);
    // The colliders in a cell with a body, in the order the step found them: most lie in
    // cells without one, and are passed over here without a branch.
    const auto count = static_cast<std::uint32_t>(kind.count);
    if (near_.size() < count) ResizeWithHeadroom(near_, count);
    const std::size_t outside = cells.grid.Cells();
    if (occupied_.size() < outside + 1) occupied_.resize(static_cast<std::size_t>(kMaxCells) + 1);
    std::uint8_t* occupied = occupied_.data();
    const std::uint32_t* cellStart = cellStart_.data();
    for (std::size_t c = 0; c <= outside; ++c) occupied[c] = cellStart[c] != cellStart[c + 1] ? 1 : 0;
    const std::uint32_t* cellOf = cells.cellOf.data();
    std::uint32_t* nearby = near_.data();
    std::uint32_t nearCount = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        nearby[nearCount] = i;
        nearCount += occupied[cellOf[i]];
    }
    if (kind.mixed) {
        SweepNear<true>(kind, cells, nearCount, layers, events);
    } else {
        SweepNear<false>(kind, cells, nearCount, layers, events);
    }
}

// A function of its own, so that its loop has the registers to itself.
template <bool kMixed>
[[gnu::noinline]] void Physics::SweepNear(const Kind& kind, const KindCells& cells, std::uint32_t nearCount,
                                          std::uint32_t layers, EventList& events) const {
    // Each collider listed reads the few bodies listed in its cell. The list's count and room
    // stay in locals, and are handed back only when it must make more room.
    const std::uint32_t* nearby = near_.data();
    const std::uint32_t* cellOf = cells.cellOf.data();
    const std::uint32_t* cellStart = cellStart_.data();
    const Placed* cellBodies = cellBodies_.data();
    const float* xs = kind.xs.data();
    const float* zs = kind.zs.data();
    const float* rs = kind.rs.data();
    const Entity* entities = kind.entities.data();
    TriggerEvent* room = events.room.data();
    std::size_t listed = events.count, roomSize = events.room.size();
    for (std::uint32_t n = 0; n < nearCount; ++n) {
        const std::uint32_t i = nearby[n];
        const std::uint32_t cell = cellOf[i];
        const std::uint32_t first = cellStart[cell], end = cellStart[cell + 1];
        if (listed + (end - first) > roomSize) {
            events.count = listed;
            events.MakeRoom(end - first);
            room = events.room.data();
            listed = events.count;
            roomSize = events.room.size();
        }
        const float x = xs[i], z = zs[i], r = rs[i];
        const Entity entity = entities[i];
        // A contact with each body of the cell is written, and kept if they touch: whether
        // they do is hard to foresee, so no branch waits on it.
        TriggerEvent* out = room + listed;
        std::size_t kept = 0;
        for (std::uint32_t j = first; j < end; ++j) {
            const Placed& body = cellBodies[j];
            const float dx = x - body.x, dz = z - body.z, reach = r + body.r;
            // Written so that a NaN is no contact.
            bool touching = dx * dx + dz * dz < reach * reach;
            if constexpr (kMixed) {
                const Filters& filters = kind.mixedFilters[i];
                touching = touching && filters.Accept(bodies_[body.body]) && (filters.belongsTo & layers) != 0;
            }
            out[kept].entityA = entity;
            out[kept].entityB = body.entity;
            kept += touching ? 1 : 0;
        }
        listed += kept;
    }
    events.count = listed;
}

} // namespace engine
