#pragma once
// Scene-wide single instances of a component class.
//
//   class TickManager : public Singleton<TickManager> {
//   public:
//       static constexpr SingletonAttribute kSingleton{"TickManager", true};
//   protected:
//       void Init() override;  // set-up; runs once, when the instance's component wakes
//   };
//   TickManager::Instance();
//
// Instance() returns the live instance, or finds it among the active components of the loaded scenes, or
// (with a `kSingleton` attribute) builds it from the named resource template. A class without the attribute
// must be placed in a scene; asking for it when none is there gives null. Extra copies are destroyed.
#include <concepts>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"

namespace rh {

// Declared by a singleton class as `static constexpr SingletonAttribute kSingleton{Name, IsDontDestroy};`.
struct SingletonAttribute {
    // The resource template built when no instance exists.
    std::string_view Name;
    // Keep the instance's object alive across scene loads.
    bool IsDontDestroy = false;

    constexpr SingletonAttribute(std::string_view _name, bool _isDontDestroy)
        : Name(_name), IsDontDestroy(_isDontDestroy) {}
};

template <class T>
concept HasSingletonAttribute = requires {
    { T::kSingleton } -> std::convertible_to<SingletonAttribute>;
};

namespace singleton_detail {
// The demangled class name with its namespaces, e.g. "rh::TickManager".
std::string FullTypeName(const std::type_info& type);
void LogMoreThanOne(const std::string& fullName);
void LogEmptyTemplateName(const std::string& fullName);
void LogMissingTemplate(LogLevel level, const std::string& fullName, std::string_view templateName);
void LogTemplateWithoutComponent(std::string_view templateName, const std::string& fullName);
void LogCreated(const std::string& fullName, const GameObject& go);
// Destroys a surplus copy: its object, or only the component when it shares the object of the kept one.
void DestroyCopy(Component* copy, const Component* kept);
}  // namespace singleton_detail

// The shared machinery of Singleton<T> and SerializedSingleton<T>; they differ only in the level at which a
// missing template is reported.
template <class T, LogLevel MissingTemplateLevel>
class SingletonBase : public Component {
  public:
    static T* Instance() {
        if (T* t = Live()) return t;
        GetInstance();
        return Live();
    }
    // The instance that has woken and still exists, or null. Unlike Instance() it never searches the scenes
    // or builds one, so hot paths (a hit, a kill) may ask it every time.
    static T* ExistingInstance() { return Live(); }

  protected:
    // The derived class's set-up. Runs once, when the instance's component wakes; never for a destroyed copy.
    virtual void Init() {}

    // The creation step; derived classes override Init instead.
    void Awake() final {
        T* self = static_cast<T*>(this);
        if (!Live()) GetInstance();
        // In the usual case the scene search found this very component. When another copy is the instance
        // (found first, or set before this one woke), this copy goes and is not initialised.
        const bool isInstance = _instance.Get() == self;
        if (!isInstance) singleton_detail::DestroyCopy(this, _instance.Get());
        singleton_detail::LogCreated(FullName(), *gameObject());
        if (isInstance && !initialised_) {
            initialised_ = true;
            Init();
        }
    }

  private:
    // The instance, unless it is on its way out: one whose destruction is pending (its map unloading, say)
    // no longer counts, so that its successor, made in the same frame, becomes the instance.
    static T* Live() {
        T* t = _instance.Get();
        if (t && (t->IsDestroyRequested() || t->gameObject()->IsDestroyRequested())) return nullptr;
        return t;
    }

    static const std::string& FullName() {
        static const std::string name = singleton_detail::FullTypeName(typeid(T));
        return name;
    }

    static void GetInstance() {
        if (!CheckExistedInstance()) CreateInstanceFromPrefab();
        if (_instance) failureLogged_ = false;
        if constexpr (HasSingletonAttribute<T>) {
            if (T::kSingleton.IsDontDestroy) {
                if (T* t = _instance.Get()) SceneManager::DontDestroyOnLoad(t->gameObject());
            }
        }
    }

    static bool CheckExistedInstance() {
        auto found = SceneManager::FindObjectsOfType<T>();
        if (found.empty()) return false;
        _instance = found.front();
        if (found.size() > 1) {
            singleton_detail::LogMoreThanOne(FullName());
            for (size_t i = 1; i < found.size(); ++i)
                singleton_detail::DestroyCopy(found[i], found.front());
        }
        return true;
    }

    static bool CreateInstanceFromPrefab() {
        if constexpr (!HasSingletonAttribute<T>) {
            return false;
        } else {
            constexpr SingletonAttribute attribute = T::kSingleton;
            // A failing resolution is repeated on every request; it is reported once until it succeeds.
            const bool report = !failureLogged_;
            if (attribute.Name.empty()) {
                if (report) singleton_detail::LogEmptyTemplateName(FullName());
                failureLogged_ = true;
                return false;
            }
            const Prefab* prefab = Resources::Load(std::string(attribute.Name));
            if (!prefab) {
                if (report) singleton_detail::LogMissingTemplate(MissingTemplateLevel, FullName(), attribute.Name);
                failureLogged_ = true;
                return false;
            }
            // The copy's component wakes inside Instantiate and normally makes itself the instance there.
            GameObject* go = prefab->Instantiate();
            T* component = go->GetComponent<T>();
            if (!component) {
                // Without this the next request would build yet another useless copy.
                if (report) singleton_detail::LogTemplateWithoutComponent(attribute.Name, FullName());
                failureLogged_ = true;
                Destroy(go);
                return false;
            }
            _instance = component;
            go->SetName(FullName());
            return true;
        }
    }

    static inline Ref<T> _instance;
    static inline bool failureLogged_ = false;
    bool initialised_ = false;
};

template <class T>
class Singleton : public SingletonBase<T, LogLevel::Error> {};

// For components whose authored fields are richer (maps, interface references); a missing template is only a
// warning for these.
template <class T>
class SerializedSingleton : public SingletonBase<T, LogLevel::Warning> {};

}  // namespace rh
