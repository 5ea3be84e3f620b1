/*
 * Builds a shot record aimed either at a target or at a fixed point, with the same dealer lookup
 * for both.
 */
#include "battle/ProjectileInfo.h"

namespace rh {

namespace {

void CopyFromDealer(IDamageDealer* dealer, int& layerMask, std::string& tag) {
    // Without a dealer the mask stays 0 and the tag keeps its default, until the shooter sets
    // them.
    if (dealer == nullptr) return;
    layerMask = dealer->TargetLayerMask();
    tag = dealer->TargetTag();
}

}  // namespace

ProjectileInfo::ProjectileInfo(ProjectileMoveType _moveType, IDamageDealer* _damageDealer, Vector3 _startPos,
                               IDamageable* _target, BigInteger _damage)
    : moveType(_moveType),
      damageDealer(_damageDealer),
      target(_target),
      startPos(_startPos),
      damage(std::move(_damage)) {
    CopyFromDealer(_damageDealer, targetLayerMask, targetTag);
}

ProjectileInfo::ProjectileInfo(ProjectileMoveType _moveType, IDamageDealer* _damageDealer, Vector3 _startPos,
                               Vector3 _targetPos, BigInteger _damage)
    : moveType(_moveType),
      damageDealer(_damageDealer),
      targetPos(_targetPos),
      startPos(_startPos),
      damage(std::move(_damage)) {
    // The target stays unset here, so the flight aims at targetPos.
    CopyFromDealer(_damageDealer, targetLayerMask, targetTag);
}

}  // namespace rh
