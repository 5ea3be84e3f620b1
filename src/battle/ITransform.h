#pragma once
// Anything in a battle that has a place in the world.
namespace rh {

class Transform;

class ITransform {
public:
    virtual ~ITransform() = default;
    // The engine transform of the implementing object.
    virtual rh::Transform& Transform() = 0;
};

}  // namespace rh
