#pragma once
// Which platform the game believes it runs on. A few rules differ on iOS; tests switch it.
namespace rh {

enum class RuntimePlatform { Android = 0, IPhonePlayer = 1, Editor = 2, Desktop = 3 };

class Platform {
public:
    static RuntimePlatform Current() { return current_; }
    static void Set(RuntimePlatform p) { current_ = p; }
    static bool IsIOS() { return current_ == RuntimePlatform::IPhonePlayer; }
    static bool IsEditor() { return current_ == RuntimePlatform::Editor; }

private:
    static inline RuntimePlatform current_ = RuntimePlatform::Android;
};

}  // namespace rh
