/*
 * Runs the frame and the life of components from Awake to their release. New components wait in
 * pendingAdd_ until MergePending sorts them into the phase lists, and wait in pendingStart_ for
 * RunStarts; only then do the update phases call them. Destruction has two stages: CallDestroy
 * runs the hooks and flags the component, while its memory stays in graveyard_ until
 * CollectDestroyed has removed each pointer the lists hold to it. This lets hooks create, disable
 * and destroy components while a phase is running.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace rh {

Engine* Engine::instance_ = nullptr;
uint64_t Engine::lastSerial_ = 0;

namespace {
// How many components ahead an update list asks for.
constexpr size_t PREFETCH_AHEAD = 4;
}  // namespace

Engine::Engine() {
    if (instance_)
        Log::Error("A second Engine was created; the first one stays the instance");
    else
        instance_ = this;
}

Engine::~Engine() {
    // Scenes go first, while instance_ is still set: CallDestroy finds the engine through it to
    // unregister components, and CollectDestroyed then frees the buried ones.
    SceneManager::UnloadAll();
    CollectDestroyed();
    Coroutines::Clear();
    TweenManager::Instance().Reset();
    MainThreadDispatcher::Clear();
    // A second engine never took the pointer, so its end must not clear the first one's.
    if (instance_ == this) instance_ = nullptr;
}

void Engine::Register(Component* c) {
    // The rising number breaks ties between equal execution orders, so these run in order of
    // creation.
    c->sequence_ = nextSequence_++;
    pendingAdd_.push_back(c);
}

void Engine::Unregister(Component* c) {
    // A component not yet listed has no slot to clear; CollectDestroyed drops it from the pending
    // lists by its destroyed_ flag.
    if (c->listed_) unregistered_.push_back(c);
    needsCompact_ = true;
}

void Engine::Bury(std::unique_ptr<Component> c) {
    graveyard_.push_back(std::move(c));
}

void Engine::Unlist(Component* c, int phaseIndex) {
    std::vector<Slot>& list = phaseLists_[phaseIndex];
    // Searches by the order stored at listing time, as ExecutionOrder() may answer differently by
    // now. The slot is emptied but keeps its keys, so the list stays sorted for later searches and
    // a running loop keeps its indices.
    auto it = std::lower_bound(list.begin(), list.end(), std::make_pair(c->listedOrder_, c->sequence_),
                               [](const Slot& s, const std::pair<int, uint64_t>& key) {
                                   return s.order != key.first ? s.order < key.first : s.sequence < key.second;
                               });
    if (it != list.end() && it->component == c) it->component = nullptr;
}

void Engine::CollectDestroyed() {
    // Erasing slots would shift them under a running phase. needsCompact_ stays set, so a later
    // call does the work.
    if (iterating_ || !needsCompact_) return;
    // Destroyed components stay allocated (in the graveyard) until no list points at them any more.
    for (Component* c : unregistered_) {
        for (int i = 0; i < 3; ++i)
            Unlist(c, i);
        c->listed_ = false;
    }
    unregistered_.clear();
    for (auto& list : phaseLists_)
        list.erase(std::remove_if(list.begin(), list.end(), [](const Slot& s) { return s.component == nullptr; }),
                   list.end());
    auto dead = [](const Component* c) { return c == nullptr || c->destroyed_; };
    for (auto* v : {&pendingAdd_, &pendingStart_})
        v->erase(std::remove_if(v->begin(), v->end(), dead), v->end());
    // Comes last because the steps above still read and write fields of the dead components.
    graveyard_.clear();
    needsCompact_ = false;
}

void Engine::QueueStart(Component* c) {
    pendingStart_.push_back(c);
}

void Engine::QueueDestroy(Object* o) {
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), o) == pendingDestroy_.end()) {
        pendingDestroy_.push_back(o);
    }
}

void Engine::CallAwake(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    // Set before the hook runs, so an activation from inside Awake can't call it a second time.
    c->awoken_ = true;
    c->Awake();
}

void Engine::CallEnable(Component* c) {
    // enabledNow_ records that OnEnable has run without its OnDisable, which keeps the two paired
    // however often the state is refreshed.
    if (c->enabledNow_ || c->destroyed_ || !c->enabled_) return;
    c->enabledNow_ = true;
    c->OnEnable();
    // Switching a component off and on before its Start queues it twice; RunStarts skips the
    // second entry because started_ is set by then.
    if (!c->started_ && instance_) instance_->QueueStart(c);
}

void Engine::CallDisable(Component* c) {
    if (!c->enabledNow_) return;
    c->enabledNow_ = false;
    c->OnDisable();
}

void Engine::CallDestroy(Component* c) {
    if (c->destroyed_) return;
    // OnDisable comes before destroyed_ is set, and OnDestroy after it, so destroying the
    // component again from OnDestroy returns at once. A component that never woke gets no
    // OnDestroy. Coroutines are stopped a second time because OnDestroy may have started some.
    CallDisable(c);
    c->StopOwnCoroutines();
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    c->StopOwnCoroutines();
    Component::RunDestroyedHooks(c);
    if (GameObject* go = c->gameObject_) ++go->transform_.componentsSerial_;
    c->ReleaseLife();
    if (instance_) instance_->Unregister(c);
}

void Engine::MergePending() {
    CollectDestroyed();
    if (pendingAdd_.empty()) return;
    // The pending list is taken whole, so it is empty again for components registered from here
    // on.
    auto adds = std::move(pendingAdd_);
    pendingAdd_.clear();
    std::vector<Slot> slots;
    slots.reserve(adds.size());
    for (Component* c : adds) {
        if (c == nullptr || c->destroyed_ || c->listed_) continue;
        c->listed_ = true;
        // The order is fixed here for as long as the component is listed; Unlist relies on it.
        c->listedOrder_ = c->ExecutionOrder();
        slots.push_back({c->listedOrder_, c->sequence_, c, c->gameObject_ ? c->gameObject_->PoseLine() : nullptr,
                         c->UpdatePrefetchHint()});
    }
    auto before = [](const Slot& a, const Slot& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    };
    // One merge of the sorted additions into each list, however many components a frame made.
    std::sort(slots.begin(), slots.end(), before);
    const int phases[3] = {PHASE_FIXED_UPDATE, PHASE_UPDATE, PHASE_LATE_UPDATE};
    for (int i = 0; i < 3; ++i) {
        std::vector<Slot>& list = phaseLists_[i];
        // Marks where the old slots end. The additions are pushed behind it already sorted, so
        // both halves meet the requirement of inplace_merge. Orders 0, 5 with 0, 3 added become 0,
        // 0, 3, 5, the older 0 first.
        const auto middle = static_cast<std::ptrdiff_t>(list.size());
        for (const Slot& slot : slots) {
            if (!(slot.component->idlePhases_ & phases[i])) list.push_back(slot);
        }
        std::inplace_merge(list.begin(), list.begin() + middle, list.end(), before);
    }
}

void Engine::MarkIdle(Component* c, Phase phase) {
    if (c->idlePhases_ & phase) return;
    c->idlePhases_ |= phase;
    // This may be called from inside the phase's own loop, so the slot is only emptied and
    // compaction waits. For a component not listed yet the bit is enough: MergePending leaves it
    // out of that phase.
    if (instance_ && c->listed_) {
        instance_->Unlist(c, PhaseIndex(phase));
        instance_->needsCompact_ = true;
    }
}

void Engine::RunStarts() {
    // Repeats until nothing is queued, since a Start may enable further components; those start in
    // this same call.
    while (!pendingStart_.empty()) {
        auto starts = std::move(pendingStart_);
        pendingStart_.clear();
        std::stable_sort(starts.begin(), starts.end(), [](const Component* a, const Component* b) {
            if (!a || !b) return b != nullptr && a == nullptr;
            return a->ExecutionOrder() < b->ExecutionOrder();
        });
        // A Start may destroy components later in the batch, so they are held by Ref and looked up
        // again just before use.
        std::vector<Ref<Component>> refs(starts.begin(), starts.end());
        for (auto& r : refs) {
            Component* c = r.Get();
            // A component disabled since it was queued is passed over but not lost: started_ is
            // still false, so CallEnable queues it when it is next enabled.
            if (!c || c->started_ || !c->enabledNow_ || c->destroyed_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

template <class F>
void Engine::ForEachBehaviour(int phase, F&& f) {
    // Slots are only emptied while the list runs: components made meanwhile join at the next merge.
    const std::vector<Slot>& list = phaseLists_[PhaseIndex(phase)];
    // Holds off CollectDestroyed, so no slot moves or is freed during the loop.
    iterating_ = true;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // With the component, its object's pose: most updates move or read it.
        if (i + PREFETCH_AHEAD < n) {
            PrefetchLines(list[i + PREFETCH_AHEAD].component, 3);
            PrefetchLines(list[i + PREFETCH_AHEAD].pose, 1);
            PrefetchLines(list[i + PREFETCH_AHEAD].extra, 2);
        }
        Component* c = list[i].component;
        // Disabled components keep their slots and are skipped here, so switching one on or off
        // changes no list.
        if (!c || !c->enabledNow_ || !c->started_ || c->destroyed_) continue;
        f(c);
    }
    iterating_ = false;
}

void Engine::RunHooks(std::vector<HookEntry>& hooks) {
    // Index loop: a hook may add or remove hooks.
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].fn) {
            // Runs a copy, because a hook that adds another can reallocate the vector, and one
            // that removes itself empties the stored function. A hook added to this list during
            // the pass still runs in it.
            Hook h = hooks[i].fn;
            h();
        }
    }
}

void Engine::Step(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    SceneManager::ProcessPendingLoads();
    MergePending();
    RunStarts();

    // Time left over carries into the next frame: with a step of 0.02 s, a frame of 0.05 s runs
    // two steps and keeps 0.01 s.
    fixedAccumulator_ += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    while (fixedAccumulator_ >= step && steps < maxFixedStepsPerFrame) {
        Time::SetInFixedStep(true);
        ForEachBehaviour(PHASE_FIXED_UPDATE, [](Component* c) { c->FixedUpdate(); });
        RunHooks(afterFixed_);
        Time::SetInFixedStep(false);
        fixedAccumulator_ -= step;
        ++steps;
    }
    // Drops the backlog after a long frame. With a cap of 8 and a step of 0.02 s, a one-second
    // frame runs 0.16 s and cuts the remaining 0.84 s to 0.02 s.
    if (steps == maxFixedStepsPerFrame && fixedAccumulator_ > step) fixedAccumulator_ = step;

    // Merges again so that components made during the fixed steps are started and get Update in
    // this frame. Those made during Update join the lists in the next one.
    MergePending();
    RunStarts();
    ForEachBehaviour(PHASE_UPDATE, [](Component* c) { c->Update(); });
    Coroutines::RunFramePhase();
    TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime());
    MainThreadDispatcher::RunFrame();
    RunHooks(afterUpdate_);
    ForEachBehaviour(PHASE_LATE_UPDATE, [](Component* c) { c->LateUpdate(); });
    RunHooks(beforeEnd_);
    Coroutines::RunEndOfFramePhase();
    // Queued destruction waits until the frame's hooks are done, and compaction follows so the
    // memory is released in the same frame.
    FlushDestroys();
    CollectDestroyed();
}

void Engine::FlushDestroys() {
    // Destroy hooks may queue more objects, so this goes on until the queue stays empty.
    while (!pendingDestroy_.empty()) {
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // An object may already be gone with its parent; check liveness before touching it.
        std::vector<std::pair<Object*, std::weak_ptr<void>>> alive;
        // The tokens are all taken before the first destruction, which could already free objects
        // further down the list.
        for (Object* o : list)
            alive.emplace_back(o, o->LifeToken());
        for (auto& [o, life] : alive) {
            if (!life.expired()) DestroyImmediate(o);
        }
    }
}

int Engine::AddAfterFixedStepHook(Hook hook) {
    // The three lists share one id counter, so RemoveHook needs only the id.
    afterFixed_.push_back({nextHookId_, std::move(hook)});
    return nextHookId_++;
}
int Engine::AddAfterUpdateHook(Hook hook) {
    afterUpdate_.push_back({nextHookId_, std::move(hook)});
    return nextHookId_++;
}
int Engine::AddBeforeEndOfFrameHook(Hook hook) {
    beforeEnd_.push_back({nextHookId_, std::move(hook)});
    return nextHookId_++;
}
void Engine::RemoveHook(int id) {
    for (auto* v : {&afterFixed_, &afterUpdate_, &beforeEnd_}) {
        for (auto& h : *v) {
            // The entry stays with an empty function, since erasing it would shift the indices
            // RunHooks may be using.
            if (h.id == id) h.fn = nullptr;
        }
    }
}

namespace {
template <class F>
void ForEachActiveComponent(F&& f) {
    // Collected first and called afterwards, because a handler may change scenes, objects or
    // components. Each one is checked again right before its call.
    std::vector<Ref<Component>> all;
    for (Scene* s : SceneManager::LoadedScenes()) {
        for (const auto& go : s->objects()) {
            if (!go->activeInHierarchy()) continue;
            for (const auto& c : go->components())
                all.emplace_back(c.get());
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return a.Get()->ExecutionOrder() < b.Get()->ExecutionOrder();
    });
    for (auto& r : all) {
        if (Component* c = r.Get(); c && c->isActiveAndEnabled()) f(c);
    }
}
}  // namespace

void Engine::SendApplicationPause(bool paused) {
    ForEachActiveComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    ForEachActiveComponent([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Engine::SendApplicationQuit() {
    // Set before the notices, so that handlers already see IsQuitting() as true.
    quitting_ = true;
    ForEachActiveComponent([](Component* c) { c->OnApplicationQuit(); });
}

void Engine::DestroyGameObject(GameObject* go) {
    if (go->destroying_) return;
    go->MarkDestroyRequested();
    go->destroying_ = true;
    // A copy, as each child removes itself from the list of children when it is destroyed.
    // Children go completely before the parent's own components.
    std::vector<Transform*> kids(go->transform().children().begin(), go->transform().children().end());
    for (Transform* k : kids)
        DestroyGameObject(k->gameObject());
    for (size_t i = 0; i < go->components_.size(); ++i)
        CallDestroy(go->components_[i].get());
    if (instance_) {
        // Phase slots may still point at these components, so they outlive the object in the
        // graveyard. With no engine they stay in components_ and are freed along with the object.
        for (auto& c : go->components_)
            instance_->Bury(std::move(c));
        go->components_.clear();
    }
    go->activeInHierarchy_ = false;
    go->ReleaseLife();
    go->transform_.DetachFromParent();
    Scene* scene = go->scene_;
    // The scene hands over ownership, and the reset frees the object; go must not be used after
    // this.
    auto owned = scene->Take(go);
    owned.reset();
}

void Destroy(Object* object) {
    if (!object || object->IsDestroyRequested()) return;
    Engine* e = Engine::Instance();
    if (!e) {
        DestroyImmediate(object);
        return;
    }
    // Marked at once though destroyed later, so repeated calls return early. Descendants get the
    // mark too, but only the object passed in is queued, because DestroyGameObject takes the
    // children along.
    object->MarkDestroyRequested();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Children go with their parent.
        std::vector<Transform*> stack(go->transform().children().begin(), go->transform().children().end());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->MarkDestroyRequested();
            for (Transform* c : t->children())
                stack.push_back(c);
        }
    }
    e->QueueDestroy(object);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject* go = c->gameObject();
        Engine::CallDestroy(c);
        if (go) {
            auto& comps = const_cast<std::vector<std::unique_ptr<Component>>&>(go->components());
            // Looked up only after CallDestroy, whose hooks may have changed the list.
            auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
            if (it != comps.end()) {
                // With an engine the memory is kept until the next collection; without one the
                // erase below frees the component immediately.
                if (Engine* e = Engine::Instance()) e->Bury(std::move(*it));
                comps.erase(it);
            }
        }
        return;
    }
    auto* go = dynamic_cast<GameObject*>(object);
    if (!go) return;
    Engine::DestroyGameObject(go);
}

}  // namespace rh
