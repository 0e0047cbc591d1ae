/*
 * Keeps the registered systems, works out one running order from their before/after constraints,
 * and runs them in it each frame. Registration only stores entries and hands back the place where
 * constraints are collected; sorting turns those into a graph and fills the index list that the
 * update and the name listing read. Sorting must therefore come after the last registration and
 * constraint, and must succeed before the first update. When it fails, the error text names the
 * systems concerned.
 */
#include "engine/Systems.h"

#include <algorithm>
#include <cassert>

#include "engine/CommandBuffer.h"
#include "engine/World.h"

namespace engine {
namespace {

// Wraps a plain function as a System, so that Update can run it through the same virtual call as
// the others.
class FunctionSystem final : public System {
public:
    explicit FunctionSystem(std::function<void(World&, const Time&)> update) : update_(std::move(update)) {}
    void OnUpdate(World& world, const Time& time) override { update_(world, time); }

private:
    std::function<void(World&, const Time&)> update_;
};

} // namespace

Systems::Order& Systems::Register(std::string name, std::uint32_t type, std::unique_ptr<System> system) {
    assert(!sorted_ && "systems are added before Sort");
    entries_.push_back({std::move(name), type, std::move(system), {}});
    return entries_.back().order;
}

Systems::Order& Systems::Add(std::string name, std::function<void(World&, const Time&)> update) {
    // With kNoType no typed constraint matches this entry, so other systems can be ordered against
    // it only by name.
    return Register(std::move(name), Order::kNoType, std::make_unique<FunctionSystem>(std::move(update)));
}

bool Systems::Sort(std::string& error) {
    const std::size_t n = entries_.size();
    auto findByName = [&](std::string_view name) {
        for (std::size_t i = 0; i < n; ++i) {
            if (entries_[i].name == name) return i;
        }
        // The count n is no valid index, so it stands for "not found".
        return n;
    };
    for (std::size_t i = 0; i < n; ++i) {
        // The search returns the first entry of that name, so a repeat finds an earlier one: with
        // A, B, A, index 2 finds 0.
        if (findByName(entries_[i].name) != i) {
            error = "system '" + entries_[i].name + "' is added twice";
            return false;
        }
    }

    // runsBefore[a] lists the systems that must run after a.
    std::vector<std::vector<std::size_t>> runsBefore(n);
    std::vector<std::size_t> waitingFor(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (const auto& constraint : entries_[i].order.constraints) {
            std::size_t other = n;
            if (constraint.type != Order::kNoType) {
                // Stops at the first match, so a typed constraint refers to the earliest-added
                // system of that type.
                for (std::size_t j = 0; j < n && other == n; ++j) {
                    if (entries_[j].type == constraint.type) other = j;
                }
            } else {
                other = findByName(constraint.name);
            }
            if (other == n) {
                error = "system '" + entries_[i].name + "' is ordered " + (constraint.before ? "before" : "after") +
                        " a system that is not added" +
                        (constraint.name.empty() ? std::string() : ": '" + constraint.name + "'");
                return false;
            }
            // Both kinds of constraint become one edge: if system 0 runs after system 2, first is
            // 2 and second is 0.
            const std::size_t first = constraint.before ? i : other;
            const std::size_t second = constraint.before ? other : i;
            runsBefore[first].push_back(second);
            // A constraint declared twice is counted twice here and listed twice in runsBefore, so
            // the count still comes down to zero.
            ++waitingFor[second];
        }
    }

    // Repeatedly take the earliest-added system that waits for nobody, so unordered systems keep
    // the order they were added in.
    runOrder_.clear();
    std::vector<bool> done(n, false);
    for (std::size_t step = 0; step < n; ++step) {
        std::size_t next = n;
        for (std::size_t i = 0; i < n; ++i) {
            // If A, B, C are added and A runs after C, the steps take B, then C, which frees A:
            // the order is B, C, A.
            if (!done[i] && waitingFor[i] == 0) {
                next = i;
                break;
            }
        }
        if (next == n) break;
        done[next] = true;
        runOrder_.push_back(next);
        for (const std::size_t later : runsBefore[next]) --waitingFor[later];
    }
    if (runOrder_.size() == n) {
        sorted_ = true;
        return true;
    }

    // Every system left waits for another one left, so walking back along "runs before" from any of
    // them must come round to a system already seen: that loop is the cycle.
    std::size_t at = 0;
    while (done[at]) ++at;
    std::vector<std::size_t> path;
    while (std::find(path.begin(), path.end(), at) == path.end()) {
        path.push_back(at);
        for (std::size_t j = 0; j < n; ++j) {
            // Finished systems are passed over, since a step back to one would leave the cycle. A
            // system left over has a count above zero, so an unfinished predecessor is found.
            if (!done[j] && std::find(runsBefore[j].begin(), runsBefore[j].end(), at) != runsBefore[j].end()) {
                at = j;
                break;
            }
        }
    }
    // path holds the walk backwards; the cycle starts where `at` was first reached.
    const auto start = std::find(path.begin(), path.end(), at);
    // What precedes start only led into the cycle and is dropped. A path of 0, 1, 3, 2 that
    // returns to 1 gives 1, 3, 2, reversed 2, 3, 1 and rotated 1, 2, 3.
    std::vector<std::size_t> cycle(start, path.end());
    std::reverse(cycle.begin(), cycle.end());
    // Start the message at the earliest-added system of the cycle.
    std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
    error = "the system order has a cycle: ";
    for (const std::size_t i : cycle) error += entries_[i].name + " -> ";
    error += entries_[cycle.front()].name;
    // It holds the systems placed before the cycle blocked the rest; a partial order must not be
    // left for Update or RunOrder.
    runOrder_.clear();
    return false;
}

std::vector<std::string> Systems::RunOrder() const {
    std::vector<std::string> names;
    for (const std::size_t i : runOrder_) names.push_back(entries_[i].name);
    return names;
}

void Systems::Update(World& world, const Time& time) {
    assert(sorted_ && "Systems::Sort must succeed before Update");
    for (const std::size_t i : runOrder_) {
        entries_[i].system->OnUpdate(world, time);
        // Playing back here, after OnUpdate has returned, lets the next system see the changes
        // this one recorded.
        world.PlaybackCommands();
    }
}

} // namespace engine
