#include "framework/events/EventManager.h"

#include "engine/core/Component.h"

#include "engine/core/Log.h"

namespace rh {

void GameEvent::Trigger() {
    EventManager::Instance().Raise(*this);
}

EventListenerOwner::~EventListenerOwner() {
    EventManager::Instance().RemoveAllListeners(this);
}

EventManager& EventManager::Instance() {
    // Never destroyed: owners that outlive static destruction order can still unregister safely.
    static EventManager* instance = [] {
        auto* bus = new EventManager();
        // A component that goes away takes its listeners with it.
        Component::AddDestroyedHook(
            [](Component* c) { EventManager::Instance().RemoveAllListeners(dynamic_cast<const void*>(c)); });
        return bus;
    }();
    return *instance;
}

size_t EventManager::ListenerKeyHash::operator()(const ListenerKey& k) const noexcept {
    size_t h = std::hash<const void*>()(k.target);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(k.callableType->hash_code());
    for (size_t i = 0; i < k.method.size(); i += sizeof(size_t)) {
        size_t word = 0;
        std::memcpy(&word, k.method.data() + i, sizeof(size_t));
        mix(word);
    }
    return h;
}

void EventManager::Add(const ListenerKey& key, std::type_index eventType, EventDelegate wrapper) {
    // The same listener twice: ignored, whatever class it names.
    if (delegateLookup.contains(key)) return;

    auto slot = std::make_shared<ListenerSlot>();
    slot->call = std::move(wrapper);
    delegateLookup.emplace(key, Registration{eventType, slot});

    auto it = delegates.find(eventType);
    auto chain = std::make_shared<Chain>();
    if (it != delegates.end()) {
        chain->reserve(it->second->size() + 1);
        *chain = *it->second;
    }
    chain->push_back(std::move(slot));
    // A raise in progress keeps the chain it started with.
    delegates[eventType] = std::move(chain);
}

void EventManager::Remove(const ListenerKey& key) {
    auto found = delegateLookup.find(key);
    if (found == delegateLookup.end()) return;
    Registration registration = std::move(found->second);
    delegateLookup.erase(found);
    RemoveFromChain(registration.eventType, registration.slot.get());
}

void EventManager::RemoveFromChain(std::type_index eventType, const ListenerSlot* slot) {
    auto it = delegates.find(eventType);
    if (it == delegates.end()) return;
    auto chain = std::make_shared<Chain>();
    chain->reserve(it->second->size());
    for (const auto& entry : *it->second) {
        if (entry.get() != slot) chain->push_back(entry);
    }
    if (chain->empty()) {
        delegates.erase(it);
    } else {
        it->second = std::move(chain);
    }
}

void EventManager::RemoveAllListeners(const void* target) {
    if (target == nullptr) return;
    for (auto it = delegateLookup.begin(); it != delegateLookup.end();) {
        if (it->first.target != target) {
            ++it;
            continue;
        }
        Registration registration = std::move(it->second);
        it = delegateLookup.erase(it);
        // The target is going away: a raise that already holds this listener must not call it.
        registration.slot->ownerGone = true;
        RemoveFromChain(registration.eventType, registration.slot.get());
    }
}

void EventManager::Raise(GameEvent& e) {
    auto it = delegates.find(std::type_index(typeid(e)));
    if (it == delegates.end()) return;
    // This raise calls the chain as it stands now, whatever the listeners change meanwhile.
    std::shared_ptr<const Chain> chain = it->second;
    for (const auto& slot : *chain) {
        if (!slot->ownerGone) slot->call(e);
    }
}

void EventManager::ReportMissingListener(const char* operation) {
    Log::Errorf("EventManager.{}: no listener given; nothing registered", operation);
}

}  // namespace rh
