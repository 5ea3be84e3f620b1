/*
 * Holds both hook sets as function-local statics, created on first use; resetting assigns empty
 * sets in place.
 */
#include "modes/expedition/ExpeditionHooks.h"

namespace rh {

ExpeditionRunHooks& GetExpeditionRunHooks() {
    static ExpeditionRunHooks hooks;
    return hooks;
}

ExpeditionScreenHooks& GetExpeditionScreenHooks() {
    static ExpeditionScreenHooks hooks;
    return hooks;
}

void ResetExpeditionHooks() {
    GetExpeditionRunHooks() = {};
    GetExpeditionScreenHooks() = {};
}

}  // namespace rh
