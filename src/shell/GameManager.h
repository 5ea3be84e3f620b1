#pragma once
// The registry of the game's authored tables and saved profiles, and the frame-level housekeeping: it owns
// the main process manager, saves every profile every 120 s of real time, on pause and on quit.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/process/ProcessManager.h"
#include "framework/singleton/Singleton.h"
#include "services/AdsEvents.h"
#include "services/IRemoteConfigGetter.h"
#include "shell/GameData.h"
#include "shell/IProfile.h"

namespace rh {

// The table variants: for each table type a list of tables, variant 0 first.
class DataCollection {
public:
    void Add(std::shared_ptr<GameData> table);
    // The variant at `index`; variant 0 with a logged error when out of range; null when the type has none.
    std::shared_ptr<GameData> GetData(std::type_index type, const std::string& typeName, int index) const;

private:
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<GameData>>> dataDictionary_;
};

class GameConfig;

// One table type whose variant the configuration record picks, and the record's index field for it.
struct DataVariantSlot {
    std::type_index type;
    std::string typeName;
    int GameConfig::*indexField;
};

class GameManager : public Singleton<GameManager> {
public:
    static constexpr SingletonAttribute kSingleton{"GameManager", true};
    static constexpr float AUTO_SAVE_SECONDS = 120.0f;

    // Authored set-up (filled by the template's builder, in authored order).
    bool getDataByConfig = true;
    DataCollection dataCollection;
    std::vector<std::shared_ptr<GameData>> datas;
    std::vector<std::shared_ptr<IProfile>> profiles;
    std::vector<std::shared_ptr<IRemoteConfigGetter>> remoteConfigGetters;
    // The tables whose variant the configuration record selects, in the order they are applied.
    std::vector<DataVariantSlot> variantSlots;
    template <class T>
    void AddVariantSlot(const std::string& typeName, int GameConfig::*indexField) {
        variantSlots.push_back({std::type_index(typeid(T)), typeName, indexField});
    }

    ProcessManager processManager;
    bool isInGameplay = false;
    bool isInitialized = false;
    double lastSaveTime = 0;

    template <class T>
    T* GetData() const {
        auto it = dataDictionary_.find(std::type_index(typeid(T)));
        return it == dataDictionary_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T* GetProfile() const {
        auto it = profileDictionary_.find(std::type_index(typeid(T)));
        return it == profileDictionary_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Shortcuts through the instance; null when there is no GameManager. They never search the scenes (the
    // tables and profiles exist only once the instance has woken), so hot paths may ask them every time.
    template <class T>
    static T* Data() {
        GameManager* gm = ExistingInstance();
        return gm ? gm->GetData<T>() : nullptr;
    }
    template <class T>
    static T* Profile() {
        GameManager* gm = ExistingInstance();
        return gm ? gm->GetProfile<T>() : nullptr;
    }

    void Initialize();
    void SetRemoteConfig();
    void SaveProfileData();
    void InitData();
    void InitProfiles();
    void SetDataByConfig();
    void SetSingleDataByConfig(std::type_index type, const std::string& typeName, int index);
    void CheckAutoSave();

    // Called on resume, after the registries are set (the service host and the feature profiles hook in here).
    std::vector<std::function<void()>> onResume;

    // The shop package of the no-advertising offer (the main screen's authored id).
    std::string idPackNoAds = "RemoveAllAds";

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void OnAdsStart(AdsStartEvent& e);
    void OnAdsClose(AdsCloseEvent& e);
    void OnAdsRevPaid(AdsRevPaidEvent& e);

    std::unordered_map<std::type_index, std::shared_ptr<GameData>> dataDictionary_;
    std::unordered_map<std::type_index, std::shared_ptr<IProfile>> profileDictionary_;
};

// Demangled class name without the namespace, for logs.
std::string ShortTypeName(const std::type_info& type);

}  // namespace rh
