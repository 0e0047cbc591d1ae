#pragma once
// A scene object with a life cycle, driven by its Scene:
//   OnCreate  once, when added to the scene
//   OnEnable  when it becomes active (also right after OnCreate if it starts active)
//   OnStart   once, before its first FixedUpdate or Update
//   FixedUpdate / Update / LateUpdate while active
//   OnDisable when it becomes inactive (also before OnDestroy if it was active)
//   OnDestroy once, at the end of the frame in which Destroy() was called
// Deactivating or destroying a behaviour stops its routines.
#include <string>
#include <string_view>

#include "engine/Routine.h"

namespace engine {

class Scene;

class Behaviour {
public:
    explicit Behaviour(std::string name = "Behaviour") : name_(std::move(name)) {}
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    void SetActive(bool active);
    [[nodiscard]] bool IsActive() const { return active_; }
    // Marks for destruction at the end of this frame; the behaviour stays usable until then.
    void Destroy();
    [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

    // Starts a routine owned by this behaviour. An inactive behaviour starts nothing and gets an
    // invalid handle.
    RoutineHandle StartCoroutine(Routine routine, std::string_view name = {});
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] Scene& GetScene() const { return *scene_; }

private:
    friend class Scene;
    std::string name_;
    Scene* scene_ = nullptr;
    bool active_ = true;
    bool started_ = false;
    bool destroyed_ = false;
};

} // namespace engine
