#pragma once
// A car of the train: it keeps its own place on the track behind the head's follower, mounts the gun of its
// level's row of the wagon table on the gun point of the side the train attacks, shows its level, wears the
// look of its theme and level, and glides to a new place in 0.2 s of game time when the row of cars changes.
// The tail car is a wagon of level 0: no row, so no gun and no label.
#include <optional>

#include "engine/world/SplineFollower.h"
#include "framework/pool/SelfDespawnBehaviour.h"
#include "shell/WagonThemeType.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class Gun;
class ParticleEffect;
class Transform;
class WagonData;
class WagonThemeChanger;
class WorldText;

class Wagon : public SelfDespawnBehaviour {
public:
    static constexpr float REPOSITION_TIME = 0.2f;
    static constexpr int GUN_PRELOAD = 5;

    // Authored.
    SplinePositioner* splinePositioner = nullptr;
    WorldText* levelTxt = nullptr;
    WagonThemeChanger* themeChanger = nullptr;
    rh::Transform* leftGunPoint = nullptr;
    rh::Transform* rightGunPoint = nullptr;
    ParticleEffect* levelUpFx = nullptr;
    // Run time.
    int index = 0;
    int level = 0;
    Gun* gun = nullptr;
    std::optional<RawWagon> wagonData;
    bool isMoving = false;
    bool canFire = false;
    bool isAttackLeft = false;
    WagonThemeType curTheme = WagonThemeType::Normal;
    float startFollowDistance = 0.0f;
    float nextFollowDistance = 0.0f;
    bool isRepositioning = false;
    float repositionTimer = 0.0f;

    void SetInfo(SplineFollower* follower, float followDistance, int _index, int _level, WagonThemeType theme,
                 bool _isMoving, bool _canFire, bool _isAttackLeft);
    void LevelUp();
    // Returns the gun, then the wagon, to their pools.
    void Despawn();
    void SetFire(bool _canFire);
    void SetMoving(bool _isMoving);
    void SetAttackSide(bool isLeft);
    void SetPath(SplineTrack* track);
    void SetOffset(Vector2 offset);
    void SetFollowDistance(float distance);
    float GetFollowDistance() const;
    void Reposition(float followDistance);
    void ChangeTheme(WagonThemeType theme);
    void PlayLevelUpFx();

    // The wagon table the rows come from: the game manager's.
    static const WagonData* Table();

protected:
    void Update() override;

private:
    rh::Transform* CurrentGunPoint() const { return isAttackLeft ? leftGunPoint : rightGunPoint; }
    void MountGun();
    void ReleaseGun();
    void ShowLevel();
};

}  // namespace rh
