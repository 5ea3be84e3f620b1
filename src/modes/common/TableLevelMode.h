#pragma once
// What Boss Hunt and Rescue Citizen share beyond the battle life cycle: levels counted in the shared key
// profile and read from the mode's own table (its key fields, its countdown, the stage whose difficulty a
// level takes and the level's reward), the humans of the mode's scenes, and the win pop-up's request, which
// both fill the same way for a won level and for a sweep.
#include <optional>

#include "modes/common/ExtraModeBattle.h"
#include "shell/StageDatabase.h"
#include "shell/WinPanelShowRequest.h"

namespace rh {

class BossHuntProfile;
class Prefab;

// `Table`: the mode's table (BossHuntData, RescueCitizenData), instantiated in TableLevelMode.cpp.
template <class Table>
class TableLevelMode : public ExtraModeBattle {
public:
    const Prefab* humanPrefab = nullptr;
    StageData stageData;
    int currentLevel = 1;

    // IExtraModeController.
    bool IsUnlock() override;
    int GetMaxLevel() override;
    int GetCurrentLevel() override { return currentLevel; }
    std::optional<LevelRewards> GetLevelRewards(int level) override;

protected:
    // `savedLevel`: the mode's highest unlocked level in the key profile.
    explicit TableLevelMode(int BossHuntProfile::*savedLevel) : savedLevel_(savedLevel) {}

    bool ReadKeyTable(KeyTable& out) const override;

    static const Table* Data();
    // The highest unlocked level as saved; `fallback` without the profile.
    int SavedLevel(int fallback) const;
    // Takes the saved level as the current one (kept without the profile) and its stage data.
    void LoadSavedLevel();
    // The stage data of the stage `level` takes; unchanged without the tables or that stage. A mode that
    // derives more from the stage adds it in its override.
    virtual void SetStageData(int level);
    // After a win: when the level played was the highest unlocked, the next one is unlocked and becomes the
    // current level with its stage data (true).
    bool UnlockNextLevel();
    // Seconds of a level (60 without the table).
    int LevelTimeOut() const;
    // The win pop-up of `level` of the mode: its reward, no kill goal, the level's countdown, and the doubled
    // reward offer when the configuration allows it.
    WinPanelShowRequest LevelWinRequest(int level, bool isBossLevel, GameMode mode);

private:
    int BossHuntProfile::*savedLevel_ = nullptr;
};

}  // namespace rh
