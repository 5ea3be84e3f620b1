#include "battle/train/TrainTemplateParts.h"

namespace rh {

void RegisterTrainSceneTemplates() {}

}  // namespace rh
