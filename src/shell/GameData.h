#pragma once
// Base of every authored data table (stages, wagons, the configuration record...). Tables are registered
// with GameManager and found by their exact type.
namespace rh {

class GameData {
public:
    virtual ~GameData() = default;
};

}  // namespace rh
