#pragma once
// The pieces of the train's templates, shared by the files that build them.
#include <string>

#include "engine/core/Math.h"

namespace rh {

class GameObject;
class ParticleEffect;
class Wagon;

namespace train_templates {
// An active child object at a local position, turned `yaw` degrees about the vertical.
GameObject* Child(GameObject& parent, const std::string& name, Vector3 localPosition = {}, float yaw = 0.0f);
ParticleEffect* Particles(GameObject& go, float duration, bool playOnAwake);
// A wagon's body: positioner, gun points, level label, level-up effect and the looks of every theme.
Wagon* BuildWagonBody(GameObject& go);
}  // namespace train_templates

// The wagon, the guns, beams, muzzles and the head skills' shots.
void RegisterTrainBodyTemplates();
// The train scene object and the robots.
void RegisterTrainSceneTemplates();

}  // namespace rh
