#pragma once
// Layers are the 32 numbered groups a game object belongs to (GameObject::layer); a layer mask is an int with
// one bit per layer. Names are project settings: only layer 0 is named ("Default") until the game names the
// rest at start-up.
#include <initializer_list>
#include <string>
#include <string_view>

namespace rh {

class LayerMask {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr int ALL = -1;
    static constexpr int NONE = 0;

    // The mask with only `layer` set; 0 for a layer outside 0..31.
    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < LAYER_COUNT ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    }
    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < LAYER_COUNT && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int layer);
    // Names a layer; a layer outside 0..31 is refused with an error.
    static void SetLayerName(int layer, std::string name);
    // The mask of the named layers. A name no layer has is logged and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Forgets every name but "Default".
    static void ResetNames();
};

}  // namespace rh
