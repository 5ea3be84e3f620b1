/*
 * Binds a car to the head's follower, keeps a pooled gun that matches its level and slides it
 * along the track. SetInfo has to come first: it stores the state, reads the level's row and
 * mounts the gun from it. The setters for fire, movement and side keep their value on the wagon
 * and pass it to the gun if there is one, so LevelUp can hand the same values to the next gun.
 */
#include "battle/train/Wagon.h"

#include <algorithm>

#include "battle/train/Gun.h"
#include "battle/train/WagonThemeChanger.h"
#include "battle/train/WorldText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/world/ParticleEffect.h"
#include "framework/pool/FastPoolExtension.h"
#include "shell/GameManager.h"
#include "shell/WagonData.h"

namespace rh {

const WagonData* Wagon::Table() {
    return GameManager::Data<WagonData>();
}

void Wagon::SetInfo(SplineFollower* follower, float followDistance, int _index, int _level, WagonThemeType theme,
                    bool _isMoving, bool _canFire, bool _isAttackLeft) {
    index = _index;
    level = _level;
    isMoving = _isMoving;
    isAttackLeft = _isAttackLeft;
    curTheme = theme;
    // A wagon comes back from its pool with old values, so a glide left unfinished must be
    // cancelled or Update would move the car away from its new place.
    isRepositioning = false;
    repositionTimer = 0.0f;
    nextFollowDistance = followDistance;
    if (splinePositioner) {
        splinePositioner->SetTrack(follower ? follower->track() : nullptr);
        splinePositioner->SetTarget(follower);
        splinePositioner->SetDistance(followDistance);
    }
    const WagonData* table = Table();
    wagonData = table ? table->CloneWagonData(level) : std::nullopt;
    if (wagonData) {
        MountGun();
        SetFire(_canFire);
        if (gun) gun->SetInfo(this, level, *wagonData, isMoving, _canFire, isAttackLeft);
        ShowLevel();
        if (themeChanger) themeChanger->SetOutfit(level, theme);
    } else {
        canFire = _canFire;
        if (levelTxt) levelTxt->gameObject()->SetActive(false);
    }
    PlayLevelUpFx();
}

void Wagon::MountGun() {
    // A gun already mounted is kept, so changing guns means calling ReleaseGun first.
    if (gun || !wagonData) return;
    rh::Transform* point = CurrentGunPoint();
    const Prefab* prefab = Resources::Load(wagonData->GunPrefab);
    if (!prefab) {
        Log::Errorf("Wagon level {}: gun template '{}' not found", level, wagonData->GunPrefab);
        return;
    }
    gun = FastPoolExtension::Spawn<Gun>(prefab, point ? point->position() : transform().position(), &transform(),
                                        GUN_PRELOAD);
    if (!gun) return;
    // The scale is set outright, not multiplied onto the old one, so a reused gun does not carry
    // over its last size.
    gun->transform().SetLocalScale(Vector3::one() * wagonData->GunScale);
    gun->SetAttackPoint(point, isAttackLeft);
}

void Wagon::ReleaseGun() {
    if (!gun) return;
    Gun* old = gun;
    // The pointer is cleared before the gun is reset, so the wagon no longer refers to a gun on
    // its way to the pool.
    gun = nullptr;
    old->ResetInfo();
    old->SelfDespawn();
}

void Wagon::ShowLevel() {
    if (!levelTxt) return;
    levelTxt->gameObject()->SetActive(true);
    levelTxt->text = std::to_string(level);
}

void Wagon::LevelUp() {
    const WagonData* table = Table();
    int next = level + 1;
    // Past the table's last row there is no gun to mount: stay at the last level.
    const int maxLevel = table ? table->GetMaxWagonLevel() : 0;
    if (next > maxLevel) {
        Log::Warningf("Wagon {} cannot go past the last wagon level {}; it stays at level {}", index, maxLevel,
                      std::max(level, maxLevel));
        // Getting here means level is at least maxLevel, so `next` falls back to the current level
        // and the call ends with the gun untouched. At level 30 of 30, 31 is refused and 30 stays.
        next = std::max(level, maxLevel);
        if (next == level) return;
    }
    level = next;
    ReleaseGun();
    wagonData = table ? table->CloneWagonData(level) : std::nullopt;
    if (themeChanger) themeChanger->SetOutfit(level, curTheme);
    ShowLevel();
    if (!wagonData) return;
    MountGun();
    if (gun) gun->SetInfo(this, level, *wagonData, isMoving, canFire, isAttackLeft);
}

void Wagon::Despawn() {
    ReleaseGun();
    SelfDespawn();
}

void Wagon::SetFire(bool _canFire) {
    canFire = _canFire;
    if (gun) gun->SetFire(canFire);
}

void Wagon::SetMoving(bool _isMoving) {
    isMoving = _isMoving;
    if (gun) gun->SetMoving(isMoving);
}

void Wagon::SetAttackSide(bool isLeft) {
    // The side is stored first because CurrentGunPoint reads it.
    isAttackLeft = isLeft;
    if (gun) gun->SetAttackPoint(CurrentGunPoint(), isLeft);
}

void Wagon::SetPath(SplineTrack* track) {
    Log::Info("Wagon setpath");
    if (splinePositioner) splinePositioner->SetTrack(track);
}

void Wagon::SetOffset(Vector2 offset) {
    if (splinePositioner) splinePositioner->motionOffset = offset;
}

void Wagon::SetFollowDistance(float distance) {
    if (splinePositioner) splinePositioner->SetDistance(distance);
}

float Wagon::GetFollowDistance() const {
    return splinePositioner ? splinePositioner->distance() : 0.0f;
}

// The glide starts from where the car is now, so a call during another glide carries on without a
// jump.
void Wagon::Reposition(float followDistance) {
    startFollowDistance = GetFollowDistance();
    nextFollowDistance = followDistance;
    repositionTimer = 0.0f;
    isRepositioning = true;
}

void Wagon::ChangeTheme(WagonThemeType theme) {
    curTheme = theme;
    if (themeChanger) themeChanger->SetOutfit(level, theme);
}

void Wagon::PlayLevelUpFx() {
    if (levelUpFx) levelUpFx->Play();
}

void Wagon::Update() {
    if (!isRepositioning) return;
    repositionTimer += Time::deltaTime();
    const float t = std::clamp(repositionTimer / REPOSITION_TIME, 0.0f, 1.0f);
    // From 5 to 2.5, half the time gives t = 0.5 and a distance of 3.75. The clamp keeps a long
    // frame from overshooting.
    SetFollowDistance(startFollowDistance + t * (nextFollowDistance - startFollowDistance));
    if (repositionTimer >= REPOSITION_TIME) isRepositioning = false;
}

}  // namespace rh
