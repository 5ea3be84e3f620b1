/*
 * Keeps the layer names in one table shared by all callers and turns names into layer numbers and
 * masks. Lookups read the table as it stands, so layers must be named before masks are built from
 * those names.
 */
#include "engine/world/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace rh {

namespace {
std::array<std::string, LayerMask::LAYER_COUNT>& Names() {
    static std::array<std::string, LayerMask::LAYER_COUNT> names = [] {
        std::array<std::string, LayerMask::LAYER_COUNT> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < LAYER_COUNT; ++i) {
        // If two layers share a name, the lowest one wins.
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Errorf("Layer {} can't be named '{}': layers are numbered 0 to 31", layer, name);
        return;
    }
    Names()[layer] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warningf("Layer '{}' is not defined; it adds nothing to the mask", n);
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9.
        mask |= Bit(layer);
    }
    return mask;
}

void LayerMask::ResetNames() {
    auto& names = Names();
    for (auto& n : names)
        n.clear();
    names[0] = "Default";
}

}  // namespace rh
