#pragma once
// The look of a wagon: one model per wagon theme (only the theme's model is shown) and, per theme, the mesh
// holders that take the meshes of the wagon level's look from the wagon table.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "shell/WagonThemeType.h"

namespace rh {

class GameObject;
class WagonData;

// One mesh slot of a model; `mesh` names the mesh asset it shows.
class MeshHolder : public Component {
public:
    std::string mesh;
};

class WagonThemeChanger : public Component {
public:
    std::vector<GameObject*> themeModels;  // index = the theme's number
    std::map<WagonThemeType, std::vector<MeshHolder*>> wagonMeshes;
    // The table the looks come from; the game manager's when not set.
    const WagonData* wagonData = nullptr;

    void SetOutfit(int level, WagonThemeType theme);
};

}  // namespace rh
