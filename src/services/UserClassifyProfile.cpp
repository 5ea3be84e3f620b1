/*
 * Reads and writes the class index in the settings store, taking a new player's class from the
 * registered table.
 */
#include "services/UserClassifyProfile.h"

#include "engine/platform/PlayerStores.h"
#include "services/UserClassifyData.h"
#include "shell/GameManager.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

void UserClassifyProfile::Save() {
    PlayerStores::Settings().SetInt(USER_CLASS, classIndex);
}

void UserClassifyProfile::Load() {
    const UserClassifyData* data = GameManager::Data<UserClassifyData>();
    // Without a table, a default-constructed one supplies 3.
    const int defaultClass = data ? data->defaultClass : UserClassifyData().defaultClass;
    classIndex = ProfileDataUtils::GetInt(PlayerStores::Settings(), USER_CLASS, defaultClass);
}

}  // namespace rh
