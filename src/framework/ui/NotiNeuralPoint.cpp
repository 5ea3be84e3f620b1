/*
 * Switches notification dots and passes their state over the event bus. Apply sets a dot's own
 * state and broadcasts it; OnNotiStatusChange collects the reports of the types listened for and
 * updates the marker. Awake deactivates the object, but its listener stays registered until
 * OnDestroy.
 */
#include "framework/ui/NotiNeuralPoint.h"

#include "engine/core/GameObject.h"

namespace rh {

void NotiNeuralPoint::Awake() {
    weakupComplely = false;
    if (isInNetwork) EventManager::Instance().AddListener(this, &NotiNeuralPoint::OnNotiStatusChange);
    // Dots start off.
    gameObject()->SetActive(false);
    totalNotis.insert(notiListenersOfThisNoti.begin(), notiListenersOfThisNoti.end());
    weakupComplely = true;
    // A status requested before waking is applied last, so it overrides the switch-off above.
    if (weakupActionPending) {
        const bool status = *weakupActionPending;
        weakupActionPending.reset();
        Apply(status);
    }
}

void NotiNeuralPoint::OnDestroy() {
    if (isInNetwork) EventManager::Instance().RemoveListener(this, &NotiNeuralPoint::OnNotiStatusChange);
}

void NotiNeuralPoint::ChangeThisStatusNoti(bool statusNoti) {
    if (weakupComplely) {
        Apply(statusNoti);
        return;
    }
    // Stored before the activation, because Awake reads it.
    weakupActionPending = statusNoti;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void NotiNeuralPoint::Apply(bool status) {
    showNoti = status;
    gameObject()->SetActive(status);
    if (!isInNetwork) return;
    _notiStatusChangeEventEvent.idPoint = idThisPoint;
    _notiStatusChangeEventEvent.startPoint = thisNotiType;
    _notiStatusChangeEventEvent.statusNoti = status;
    _notiStatusChangeEventEvent.Trigger();
}

void NotiNeuralPoint::OnNotiStatusChange(NotiStatusChangeEvent& e) {
    // Reports of types not listed are dropped before currentNotis gains an entry for them.
    if (!totalNotis.contains(e.startPoint)) return;
    std::vector<IdPointStatus>& list = currentNotis[e.startPoint];
    bool found = false;
    for (IdPointStatus& s : list) {
        if (s.idPoint == e.idPoint) {
            s.isActive = e.statusNoti;
            found = true;
        }
    }
    if (!found) list.push_back({e.idPoint, e.statusNoti});
    // Recomputed over all types: with points 1 and 2 on, switching 1 off keeps the marker shown
    // until 2 goes off too.
    bool any = false;
    for (const auto& [type, statuses] : currentNotis) {
        for (const IdPointStatus& s : statuses)
            any = any || s.isActive;
    }
    showNoti = any;
    if (GameObject* marker = thisNoti.Get()) marker->SetActive(showNoti);
}

}  // namespace rh
