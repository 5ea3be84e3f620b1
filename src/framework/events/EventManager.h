#pragma once
// The typed event bus. Publishers raise an event object; every listener registered for that event's exact
// class is called at once, on the raising thread, in the order of registration.
//
// Rules worth knowing:
// - Dispatch goes to the exact dynamic class of the event; a listener of a base class hears nothing of a
//   subclass.
// - A listener is identified by its target object and method (or by its free function, or by its owner and
//   lambda type). Registering the same listener again is ignored, whatever event class it names; removing
//   it and adding it again moves it to the end of the calling order.
// - A raise calls the chain as it stood when the raise began: a listener added meanwhile is first called by
//   the next raise, one removed meanwhile is still called if it comes later. Nested raises run at once.
// - RemoveAllListeners(target) is for a target that goes away: its listeners are not called again, not
//   even by a raise in progress. Deriving from EventListenerOwner does that in the destructor.
// - Nothing is caught: a listener that throws ends the raise and the exception reaches the raiser. Game
//   code does not throw in normal play.
// - A raise holds the chain it started with and allocates nothing; wrappers are made when a listener
//   registers. A change while no raise holds the chain is made in place (a removal leaves a hole that later
//   changes compact), so adding and removing cost the same however many listeners an event class has; a
//   change during a raise makes a new chain.
// - A listener registered as ListenerPriority::First runs before every ordinary listener of its class,
//   whenever either registered; among first listeners the registration order holds. It is for the few
//   models whose state the other listeners read on the same event (the bonus totals).
#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/events/GameEvent.h"

namespace rh {

// Base for objects that register listeners with themselves as the target: the destructor removes every
// listener registered with that target on EventManager::Instance(), so no dangling entry is left behind.
// Where a new listener joins its class's calling order.
enum class ListenerPriority { Normal, First };

class EventListenerOwner {
public:
    EventListenerOwner() = default;
    // A copy is a new target with no listeners of its own.
    EventListenerOwner(const EventListenerOwner&) {}
    EventListenerOwner& operator=(const EventListenerOwner&) { return *this; }
    virtual ~EventListenerOwner();
};

class EventManager {
public:
    // The form stored in the chains: takes any event, calls the listener with it viewed as its class.
    using EventDelegate = std::function<void(GameEvent&)>;

    // The game's bus: created on first use and kept to the end of the run.
    static EventManager& Instance();

    // A separate bus (for tools and tests); the game uses Instance().
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // A method of a target object: AddListener(this, &Hud::OnGoldChanged).
    // The target may be of a class derived from the method's class.
    template <class T, class Target, class Owner>
    requires std::derived_from<T, GameEvent> && std::derived_from<Target, Owner>
    void AddListener(Target* target, void (Owner::*method)(T&), ListenerPriority priority = ListenerPriority::Normal) {
        if (target == nullptr || method == nullptr) {
            ReportMissingListener("AddListener");
            return;
        }
        using Method = void (Owner::*)(T&);
        ListenerCall call;
        call.object = static_cast<Owner*>(target);
        std::memcpy(call.function.data(), &method, sizeof(Method));
        call.invoke = [](const ListenerCall& c, GameEvent& e) {
            Method m;
            std::memcpy(&m, c.function.data(), sizeof(Method));
            (static_cast<Owner*>(c.object)->*m)(static_cast<T&>(e));
        };
        Add(MethodKey(target, method), EventTypeOf<T>(), std::move(call), priority);
    }
    template <class T, class Target, class Owner>
    requires std::derived_from<T, GameEvent> && std::derived_from<Target, Owner>
    void RemoveListener(Target* target, void (Owner::*method)(T&)) {
        if (target == nullptr || method == nullptr) return;
        Remove(MethodKey(target, method));
    }

    // A free or static function.
    template <class T>
    requires std::derived_from<T, GameEvent>
    void AddListener(void (*function)(T&)) {
        if (function == nullptr) {
            ReportMissingListener("AddListener");
            return;
        }
        using Function = void (*)(T&);
        ListenerCall call;
        std::memcpy(call.function.data(), &function, sizeof(Function));
        call.invoke = [](const ListenerCall& c, GameEvent& e) {
            Function f;
            std::memcpy(&f, c.function.data(), sizeof(Function));
            f(static_cast<T&>(e));
        };
        Add(FunctionKey(function), EventTypeOf<T>(), std::move(call));
    }
    template <class T>
    requires std::derived_from<T, GameEvent>
    void RemoveListener(void (*function)(T&)) {
        if (function != nullptr) Remove(FunctionKey(function));
    }

    // A callable with an explicit owner token: AddListener<GoldChangedEvent>(this, [this](auto& e) { ... }).
    // Its identity is the owner and the callable's type (one lambda expression per owner); remove it with
    // RemoveListener<T>(owner, sameCallable) or RemoveAllListeners(owner).
    template <class T, class OwnerT, class Fn>
    requires std::derived_from<T, GameEvent> && std::invocable<Fn&, T&> &&
        (!std::is_member_function_pointer_v<std::decay_t<Fn>>)void AddListener(const OwnerT* owner, Fn&& callable) {
        if (owner == nullptr) {
            ReportMissingListener("AddListener");
            return;
        }
        ListenerCall call;
        call.callable = [fn = std::decay_t<Fn>(std::forward<Fn>(callable))](GameEvent& e) mutable {
            fn(static_cast<T&>(e));
        };
        Add(CallableKey<std::decay_t<Fn>>(TargetId(owner)), EventTypeOf<T>(), std::move(call));
    }
    template <class T, class OwnerT, class Fn>
    requires std::derived_from<T, GameEvent> &&
        (!std::is_member_function_pointer_v<std::decay_t<Fn>>)void RemoveListener(const OwnerT* owner, const Fn&) {
        if (owner != nullptr) Remove(CallableKey<std::decay_t<Fn>>(TargetId(owner)));
    }

    // Removes every listener registered with this target; none of them is called again, not even by a raise
    // in progress. Pass the same pointer that was given to AddListener (the typed overload takes care of
    // EventListenerOwner bases).
    template <class Owner>
    requires(!std::is_void_v<Owner>) void RemoveAllListeners(const Owner* target) {
        RemoveAllListeners(TargetId(target));
    }
    void RemoveAllListeners(const void* target);

    // Calls the listeners of e's exact class with e.
    void Raise(GameEvent& e);

    // Inspection.
    template <class T>
    bool HasListeners() const {
        return delegates.contains(EventTypeOf<T>());
    }
    template <class T>
    size_t ListenerCount() const {
        auto it = delegates.find(EventTypeOf<T>());
        return it == delegates.end() ? 0 : it->second.live;
    }
    size_t RegisteredListenerCount() const { return delegateLookup.size(); }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);

    // A type's hash, worked out once per type: hashing a type hashes its name, and listeners come and go
    // with every pooled object.
    template <class T>
    static size_t TypeHash() {
        static const size_t hash = typeid(T).hash_code();
        return hash;
    }

    // An event class as the chains are keyed: its type with that type's hash.
    struct EventType {
        const std::type_info* type = nullptr;
        size_t hash = 0;
        friend bool operator==(const EventType& a, const EventType& b) {
            return a.hash == b.hash && *a.type == *b.type;
        }
    };
    struct EventTypeHash {
        size_t operator()(const EventType& t) const noexcept { return t.hash; }
    };
    template <class T>
    static EventType EventTypeOf() {
        return {&typeid(T), TypeHash<T>()};
    }
    struct ChainHolder;
    // The chain holder of a raised event's class, or null; remembered by type object (raises see few classes,
    // over and over).
    ChainHolder* RaisedHolder(const GameEvent& e);

    // A listener's identity; `hash` is worked out once, when the key is made (Seal).
    struct ListenerKey {
        const void* target = nullptr;
        const std::type_info* callableType = nullptr;
        std::array<unsigned char, kMethodBytes> method{};
        size_t hash = 0;
        void Seal(size_t callableTypeHash);
        friend bool operator==(const ListenerKey& a, const ListenerKey& b) {
            return a.hash == b.hash && a.target == b.target && a.method == b.method &&
                   *a.callableType == *b.callableType;
        }
    };
    struct ListenerKeyHash {
        size_t operator()(const ListenerKey& k) const noexcept { return k.hash; }
    };

    // How a listener is called. A method or a free function is called through `invoke` with its target and
    // its pointer kept here, so that registering one allocates nothing; any other callable is `callable`.
    struct ListenerCall {
        void (*invoke)(const ListenerCall&, GameEvent&) = nullptr;
        void* object = nullptr;
        std::array<unsigned char, kMethodBytes> function{};
        EventDelegate callable;
        void operator()(GameEvent& e) const {
            if (invoke) {
                invoke(*this, e);
            } else {
                callable(e);
            }
        }
    };

    // One registered listener. The chains share it; `ownerGone` stops a raise in progress from calling a
    // listener whose target went away. `index` is its place in the current chain of its class.
    struct ListenerSlot {
        ListenerCall call;
        bool first = false;
        bool ownerGone = false;
        size_t index = 0;
    };
    // Removed listeners leave empty entries until the chain is compacted.
    using Chain = std::vector<std::shared_ptr<ListenerSlot>>;
    struct ChainHolder {
        std::shared_ptr<Chain> chain;
        size_t live = 0;
        size_t holes = 0;
    };

    struct Registration {
        EventType eventType;
        std::shared_ptr<ListenerSlot> slot;
    };

    template <class Owner>
    static const void* TargetId(const Owner* target) {
        // An owner that derives from EventListenerOwner is known by that base, so that its destructor finds
        // the listeners again whatever the class layout.
        if constexpr (std::is_base_of_v<EventListenerOwner, Owner>) {
            return static_cast<const EventListenerOwner*>(target);
        } else if constexpr (std::is_polymorphic_v<Owner>) {
            // The whole object's address, whichever base the caller names it by (a destroyed component is
            // cleaned up by that address).
            return dynamic_cast<const void*>(target);
        } else {
            return static_cast<const void*>(target);
        }
    }

    template <class Owner, class Method>
    static ListenerKey MethodKey(const Owner* target, Method method) {
        static_assert(sizeof(Method) <= kMethodBytes, "member function pointer larger than expected");
        ListenerKey key;
        key.target = TargetId(target);
        key.callableType = &typeid(Method);
        std::memcpy(key.method.data(), &method, sizeof(Method));
        key.Seal(TypeHash<Method>());
        return key;
    }
    template <class Function>
    static ListenerKey FunctionKey(Function function) {
        static_assert(sizeof(Function) <= kMethodBytes, "function pointer larger than expected");
        ListenerKey key;
        key.callableType = &typeid(Function);
        std::memcpy(key.method.data(), &function, sizeof(Function));
        key.Seal(TypeHash<Function>());
        return key;
    }
    template <class Callable>
    static ListenerKey CallableKey(const void* owner) {
        ListenerKey key;
        key.target = owner;
        key.callableType = &typeid(Callable);
        key.Seal(TypeHash<Callable>());
        return key;
    }

    void Add(const ListenerKey& key, EventType eventType, ListenerCall call,
             ListenerPriority priority = ListenerPriority::Normal);
    void Remove(const ListenerKey& key);
    void RemoveFromChain(EventType eventType, ListenerSlot* slot);
    // Makes the holder's chain its own (copied when a raise holds it) and, when `compact` or when holes
    // outnumber listeners, closes the holes.
    static void PrepareForChange(ChainHolder& holder, bool compact);
    void ForgetTarget(const ListenerKey& key);
    // Storage of removed listeners, kept for the next ones (pooled objects register and unregister all the
    // time): lookup entries, per-target lists (with their capacity), and slots that no raise holds any more.
    void InsertLookup(const ListenerKey& key, Registration registration);
    std::vector<ListenerKey>& TargetKeys(const void* target);
    std::shared_ptr<ListenerSlot> TakeSlot();
    void KeepSlot(std::shared_ptr<ListenerSlot> slot);
    static void ReportMissingListener(const char* operation);

    // The listener chain of each event class; a class with no listeners has no key.
    std::unordered_map<EventType, ChainHolder, EventTypeHash> delegates;
    // RaisedHolder's memory: type object -> hash and holder (null: not looked up since the last removal of a
    // class), by a few bits of the object's address. Holders stay where they are until their class is erased.
    struct TypeHashSlot {
        const std::type_info* type = nullptr;
        size_t hash = 0;
        ChainHolder* holder = nullptr;
    };
    mutable std::array<TypeHashSlot, 32> raisedTypeHashes{};
    // The wrapper made for each registered listener, keyed by the listener's identity.
    std::unordered_map<ListenerKey, Registration, ListenerKeyHash> delegateLookup;
    // The listeners of each target, for RemoveAllListeners.
    std::unordered_map<const void*, std::vector<ListenerKey>> targetListeners;
    // What the storage helpers above keep, up to MAX_SPARE of each.
    static constexpr size_t MAX_SPARE = 1024;
    std::vector<decltype(delegateLookup)::node_type> spareLookupNodes;
    std::vector<decltype(targetListeners)::node_type> spareTargetNodes;
    std::vector<std::shared_ptr<ListenerSlot>> spareSlots;
};

}  // namespace rh
