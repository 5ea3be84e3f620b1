#pragma once
// A table that copies the values it needs from remote configuration at start-up.
namespace rh {

class IRemoteConfigGetter {
public:
    virtual ~IRemoteConfigGetter() = default;
    virtual void GetRemoteConfig() = 0;
};

}  // namespace rh
