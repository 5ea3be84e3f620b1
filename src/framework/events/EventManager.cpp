/*
 * Keeps listeners in one chain per event class and calls them when an event is raised. Registering
 * puts one shared slot in two places, the chain that raises walk and a lookup by listener
 * identity, and notes the key under its target so that a whole target can be dropped. Removal
 * undoes these steps, and freed slots and map nodes go to spare lists for later registrations. A
 * raise holds its own reference to the chain, which is how a change knows that it must build a new
 * one.
 */
#include "framework/events/EventManager.h"

#include "engine/core/Component.h"

#include "engine/core/Log.h"

namespace rh {

void GameEvent::Trigger() {
    EventManager::Instance().Raise(*this);
}

// `this` is an EventListenerOwner* here, so TargetId yields that base's address, the same one a
// derived object was registered under.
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

// Call it once target and method are filled in, since both go into the hash. `method` starts
// zeroed, so bytes that a shorter pointer leaves unused compare and hash alike. With 8-byte
// pointers it holds 16 bytes and the loop mixes two words.
void EventManager::ListenerKey::Seal(size_t callableTypeHash) {
    size_t h = std::hash<const void*>()(target);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(callableTypeHash);
    for (size_t i = 0; i < method.size(); i += sizeof(size_t)) {
        size_t word = 0;
        std::memcpy(&word, method.data() + i, sizeof(size_t));
        mix(word);
    }
    hash = h;
}

EventManager::ChainHolder* EventManager::RaisedHolder(const GameEvent& e) {
    const std::type_info* type = &typeid(e);
    // Address 0x1230 shifted by 4 gives 0x123 = 291, and the remainder by 32 is entry 3. Address
    // 0x1430 also lands on 3, so the type check below overwrites the entry when two classes share
    // it.
    TypeHashSlot& slot = raisedTypeHashes[(reinterpret_cast<uintptr_t>(type) >> 4) % raisedTypeHashes.size()];
    if (slot.type != type) slot = {type, type->hash_code(), nullptr};
    if (slot.holder == nullptr) {
        auto it = delegates.find(EventType{type, slot.hash});
        // Only a hit is remembered, so a class without listeners is looked up at each raise and a
        // later Add is noticed. The pointer survives rehashing, as unordered_map nodes do not
        // move.
        if (it != delegates.end()) slot.holder = &it->second;
    }
    return slot.holder;
}

void EventManager::PrepareForChange(ChainHolder& holder, bool compact) {
    const bool shared = holder.chain.use_count() > 1;
    // 17 holes beside 16 live listeners trigger compaction; 17 beside 20 do not.
    compact = compact || (holder.holes > 16 && holder.holes > holder.live);
    if (!shared && !compact) return;
    // A raise holds the chain (it keeps calling the old one), or the holes are to go: a fresh, dense chain.
    auto next = std::make_shared<Chain>();
    next->reserve(holder.live + 1);
    for (const auto& entry : *holder.chain) {
        if (!entry) continue;
        entry->index = next->size();
        next->push_back(entry);
    }
    holder.chain = std::move(next);
    holder.holes = 0;
}

void EventManager::Add(const ListenerKey& key, EventType eventType, ListenerCall call, ListenerPriority priority) {
    // The same listener twice: ignored, whatever class it names.
    if (delegateLookup.contains(key)) return;

    std::shared_ptr<ListenerSlot> slot = TakeSlot();
    slot->call = std::move(call);
    slot->first = priority == ListenerPriority::First;
    InsertLookup(key, Registration{eventType, slot});
    if (key.target != nullptr) TargetKeys(key.target).push_back(key);

    ChainHolder& holder = delegates[eventType];
    if (!holder.chain) {
        holder.chain = std::make_shared<Chain>();
    } else {
        // A first listener goes in after the other first ones: the chain is made dense to find that place.
        PrepareForChange(holder, slot->first);
    }
    Chain& chain = *holder.chain;
    size_t at = chain.size();
    // The chain has no holes in this case, so chain[at] can be dereferenced. With two first
    // listeners and one normal one, `at` stops at 2 and the normal one moves from index 2 to 3.
    if (slot->first) {
        at = 0;
        while (at < chain.size() && chain[at]->first)
            ++at;
    }
    chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(at), std::move(slot));
    for (size_t i = at; i < chain.size(); ++i)
        chain[i]->index = i;
    ++holder.live;
}

void EventManager::ForgetTarget(const ListenerKey& key) {
    if (key.target == nullptr) return;
    auto it = targetListeners.find(key.target);
    if (it == targetListeners.end()) return;
    std::vector<ListenerKey>& keys = it->second;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            // The last key fills the gap, as the order of keys within a target does not matter.
            keys[i] = keys.back();
            keys.pop_back();
            break;
        }
    }
    if (keys.empty()) {
        auto node = targetListeners.extract(it);
        if (spareTargetNodes.size() < MAX_SPARE) spareTargetNodes.push_back(std::move(node));
    }
}

void EventManager::InsertLookup(const ListenerKey& key, Registration registration) {
    if (spareLookupNodes.empty()) {
        delegateLookup.emplace(key, std::move(registration));
        return;
    }
    auto node = std::move(spareLookupNodes.back());
    spareLookupNodes.pop_back();
    node.key() = key;
    node.mapped() = std::move(registration);
    delegateLookup.insert(std::move(node));
}

std::vector<EventManager::ListenerKey>& EventManager::TargetKeys(const void* target) {
    auto it = targetListeners.find(target);
    if (it != targetListeners.end()) return it->second;
    if (spareTargetNodes.empty()) return targetListeners[target];
    auto node = std::move(spareTargetNodes.back());
    spareTargetNodes.pop_back();
    node.key() = target;
    return targetListeners.insert(std::move(node)).position->second;
}

std::shared_ptr<EventManager::ListenerSlot> EventManager::TakeSlot() {
    if (spareSlots.empty()) return std::make_shared<ListenerSlot>();
    std::shared_ptr<ListenerSlot> slot = std::move(spareSlots.back());
    spareSlots.pop_back();
    return slot;
}

// Call it after the slot has left its chain, with the caller's own reference moved in: otherwise
// the count stays above 1 and the slot is not reused.
void EventManager::KeepSlot(std::shared_ptr<ListenerSlot> slot) {
    // A raise in progress may still hold it (and read it): then it goes when that raise lets it go.
    if (slot.use_count() != 1 || spareSlots.size() >= MAX_SPARE) return;
    *slot = ListenerSlot{};
    spareSlots.push_back(std::move(slot));
}

void EventManager::Remove(const ListenerKey& key) {
    auto found = delegateLookup.find(key);
    if (found == delegateLookup.end()) return;
    auto node = delegateLookup.extract(found);
    Registration registration = std::move(node.mapped());
    if (spareLookupNodes.size() < MAX_SPARE) spareLookupNodes.push_back(std::move(node));
    ForgetTarget(key);
    RemoveFromChain(registration.eventType, registration.slot.get());
    KeepSlot(std::move(registration.slot));
}

void EventManager::RemoveFromChain(EventType eventType, ListenerSlot* slot) {
    auto it = delegates.find(eventType);
    if (it == delegates.end()) return;
    ChainHolder& holder = it->second;
    if (holder.live <= 1) {
        delegates.erase(it);
        // Any of these could point to the holder just erased, so all are dropped and looked up
        // again by later raises.
        for (TypeHashSlot& cached : raisedTypeHashes)
            cached.holder = nullptr;
        return;
    }
    PrepareForChange(holder, false);
    Chain& chain = *holder.chain;
    // The index is read after PrepareForChange, which may have renumbered the slot while closing
    // holes.
    if (slot->index < chain.size() && chain[slot->index].get() == slot) {
        chain[slot->index].reset();
        --holder.live;
        ++holder.holes;
    }
}

void EventManager::RemoveAllListeners(const void* target) {
    if (target == nullptr) return;
    auto it = targetListeners.find(target);
    if (it == targetListeners.end()) return;
    // The list is detached from the map first, so the loop walks it without ForgetTarget, which
    // would reorder it underneath.
    auto targetNode = targetListeners.extract(it);
    for (const ListenerKey& key : targetNode.mapped()) {
        auto found = delegateLookup.find(key);
        if (found == delegateLookup.end()) continue;
        auto node = delegateLookup.extract(found);
        Registration registration = std::move(node.mapped());
        if (spareLookupNodes.size() < MAX_SPARE) spareLookupNodes.push_back(std::move(node));
        // The target is going away: a raise that already holds this listener must not call it.
        registration.slot->ownerGone = true;
        RemoveFromChain(registration.eventType, registration.slot.get());
        KeepSlot(std::move(registration.slot));
    }
    targetNode.mapped().clear();
    if (spareTargetNodes.size() < MAX_SPARE) spareTargetNodes.push_back(std::move(targetNode));
}

void EventManager::Raise(GameEvent& e) {
    if (delegates.empty()) return;
    ChainHolder* holder = RaisedHolder(e);
    if (holder == nullptr) return;
    // This raise calls the chain as it stands now, whatever the listeners change meanwhile.
    std::shared_ptr<const Chain> chain = holder->chain;
    // A listener may cause the holder to be erased, so only the local chain is used from here. It
    // also keeps each slot alive, even one whose listener removes itself while running.
    for (const auto& slot : *chain) {
        if (slot && !slot->ownerGone) slot->call(e);
    }
}

void EventManager::ReportMissingListener(const char* operation) {
    Log::Errorf("EventManager.{}: no listener given; nothing registered", operation);
}

}  // namespace rh
