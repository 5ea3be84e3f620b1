#pragma once
// A saved-state object: Load reads its keys from the stores (defaults for absent keys), Save writes them.
// Nothing reaches a store between the two except by an operation that says so.
namespace rh {

class IProfile {
public:
    virtual ~IProfile() = default;
    virtual void Save() = 0;
    virtual void Load() = 0;
};

}  // namespace rh
