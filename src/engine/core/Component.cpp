/*
 * Carries a component's enabled state, timed sequences and default frame hooks through to the
 * engine. Enabling or disabling reaches the engine's lifecycle calls only on an active object, and
 * sequences go to the scheduler with the component's address as their owner key. The default frame
 * hooks mark their phase idle.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rh {

Component::~Component() = default;

namespace {
std::vector<void (*)(Component*)>& DestroyedHooks() {
    static std::vector<void (*)(Component*)> hooks;
    return hooks;
}
}  // namespace

void Component::AddDestroyedHook(void (*hook)(Component*)) {
    DestroyedHooks().push_back(hook);
}

// Hooks run in the order they were added. A hook must not add another, since growing the vector
// would invalidate this loop.
void Component::RunDestroyedHooks(Component* c) {
    for (auto hook : DestroyedHooks())
        hook(c);
}

void Component::Update() {
    Engine::MarkIdle(this, Engine::PHASE_UPDATE);
}
void Component::FixedUpdate() {
    Engine::MarkIdle(this, Engine::PHASE_FIXED_UPDATE);
}
void Component::LateUpdate() {
    Engine::MarkIdle(this, Engine::PHASE_LATE_UPDATE);
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The new flag is already stored, even when no lifecycle call follows.
    if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy() || SceneManager::IsBuilding()) return;
    if (value) {
        // Awake has to come before OnEnable, and a component disabled until now may not have had
        // it.
        Engine::CallAwake(this);
        Engine::CallEnable(this);
    } else {
        Engine::CallDisable(this);
    }
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        Log::Errorf("Coroutine couldn't be started because the game object '{}' is inactive!",
                    gameObject_ ? gameObject_->name() : std::string("?"));
        return {};
    }
    // Set before Start, which runs the sequence up to its first wait: if that code deactivates the
    // object, StopOwnCoroutines must not skip it.
    startedCoroutine_ = true;
    return Coroutines::Start(std::move(routine), this, LifeToken());
}

void Component::StopCoroutine(CoroutineHandle handle) {
    Coroutines::Stop(handle);
}

void Component::StopAllCoroutines() {
    Coroutines::StopAll(this);
}

void Component::StopOwnCoroutines() {
    if (startedCoroutine_) Coroutines::StopAll(this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop the namespace for readable logs.
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace rh
