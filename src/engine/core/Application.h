#pragma once
// Facts about the running program that the game reads: where saves and authored data live, the target frame
// rate, the version, and whether the device has internet.
#include <string>

namespace rh {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
public:
    // Folder of the saved game (the two stores and the analytics log live here).
    static const std::string& persistentDataPath() { return dataPath_; }
    static void SetPersistentDataPath(std::string path) { dataPath_ = std::move(path); }
    // Folder of the authored content (data sheets, maps, localisation, configuration defaults).
    static const std::string& contentPath() { return contentPath_; }
    static void SetContentPath(std::string path) { contentPath_ = std::move(path); }

    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    static const std::string& version() { return version_; }
    static void SetVersion(std::string v) { version_ = std::move(v); }

    static NetworkReachability internetReachability() { return reachability_; }
    static void SetInternetReachability(NetworkReachability r) { reachability_ = r; }

    static bool isPlaying() { return playing_; }
    static void SetPlaying(bool p) { playing_ = p; }

private:
    static inline std::string dataPath_ = ".";
    static inline std::string contentPath_ = "data";
    static inline std::string version_ = "0.1.0";
    static inline int targetFrameRate_ = -1;
    static inline NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    static inline bool playing_ = false;
};

}  // namespace rh
