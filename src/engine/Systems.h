#pragma once
// The entity world's per-frame systems, run in an order the systems declare (before/after),
// sorted once at start-up.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Entity.h"
#include "engine/Time.h"

namespace engine {

class World;

// One pass over the world per frame. Structural changes made by OnUpdate go through
// world.Commands() (or a command buffer of its own that it plays back before returning).
class System {
public:
    virtual ~System() = default;
    virtual void OnUpdate(World& world, const Time& time) = 0;
};

class Systems {
public:
    // Where a system's order is declared: Add(...).After("A").Before<B>().
    class Order {
    public:
        Order& Before(std::string_view name) { return Add(true, std::string(name), kNoType); }
        Order& After(std::string_view name) { return Add(false, std::string(name), kNoType); }
        template <class S>
        Order& Before() { return Add(true, {}, detail::TypeId<S>()); }
        template <class S>
        Order& After() { return Add(false, {}, detail::TypeId<S>()); }

    private:
        friend class Systems;
        struct Constraint {
            bool before = false;  // this system runs before the other; else after it
            std::string name;     // the other system by name, or
            std::uint32_t type = kNoType;  // by type
        };
        static constexpr std::uint32_t kNoType = 0xffffffffu;
        Order& Add(bool before, std::string name, std::uint32_t type) {
            constraints.push_back({before, std::move(name), type});
            return *this;
        }
        std::vector<Constraint> constraints;
    };

    // Registers a system under a unique name. Systems with no order between them run in the order
    // they were added.
    template <class S, class... Args>
    Order& Add(std::string name, Args&&... args) {
        return Register(std::move(name), detail::TypeId<S>(),
                        std::make_unique<S>(std::forward<Args>(args)...));
    }
    // A system that is one function.
    Order& Add(std::string name, std::function<void(World&, const Time&)> update);

    // The first system of type S, or null.
    template <class S>
    [[nodiscard]] S* Get() {
        for (auto& entry : entries_) {
            if (entry.type == detail::TypeId<S>()) return static_cast<S*>(entry.system.get());
        }
        return nullptr;
    }

    // Orders the systems once, after all are added. On a cycle, an unknown or a duplicate name it
    // returns false and says why in `error`, naming the systems (a cycle as "A -> B -> A").
    [[nodiscard]] bool Sort(std::string& error);
    // The names in running order (after Sort).
    [[nodiscard]] std::vector<std::string> RunOrder() const;

    // Runs every system once in order, playing back world.Commands() after each.
    void Update(World& world, const Time& time);

private:
    struct Entry {
        std::string name;
        std::uint32_t type = Order::kNoType;
        std::unique_ptr<System> system;
        Order order;
    };
    Order& Register(std::string name, std::uint32_t type, std::unique_ptr<System> system);

    std::deque<Entry> entries_;  // a deque, so the Order& handed out by Add stays valid
    std::vector<std::size_t> runOrder_;  // indices into entries_
    bool sorted_ = false;
};

} // namespace engine
