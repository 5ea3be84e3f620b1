/*
 * Shows the model of one theme and gives its mesh holders the names listed for the wagon's level.
 */
#include "battle/train/WagonThemeChanger.h"

#include "engine/core/GameObject.h"
#include "shell/GameManager.h"
#include "shell/WagonData.h"

namespace rh {

void WagonThemeChanger::SetOutfit(int level, WagonThemeType theme) {
    for (size_t i = 0; i < themeModels.size(); ++i) {
        if (themeModels[i]) themeModels[i]->SetActive(i == static_cast<size_t>(theme));
    }
    const WagonData* table = wagonData ? wagonData : GameManager::Data<WagonData>();
    const WagonMeshSet* meshes = table ? table->GetMeshes(level, theme) : nullptr;
    auto it = wagonMeshes.find(theme);
    if (!meshes || it == wagonMeshes.end()) return;
    // The shorter list sets the limit: holders beyond the mesh set keep the mesh they had.
    for (size_t i = 0; i < it->second.size() && i < meshes->size(); ++i) {
        if (it->second[i]) it->second[i]->mesh = (*meshes)[i];
    }
}

}  // namespace rh
