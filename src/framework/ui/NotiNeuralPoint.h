#pragma once
// Red dots. A source dot is switched on and off by its feature and reports itself on the event bus; a
// summarising dot listens for the dot types it names and shows its marker while any reported dot of those
// types is on.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameEvent.h"

namespace rh {

struct IdPointStatus {
    int idPoint = 0;
    bool isActive = false;
};

class NotiStatusChangeEvent : public GameEvent {
public:
    int idPoint = 0;
    std::string startPoint;
    bool statusNoti = false;
};

// The dot type names offered to designers.
struct NotiTypeData {
    std::vector<std::string> NotiTypes;
};

class NotiNeuralPoint : public Component, public EventListenerOwner {
public:
    bool showNoti = false;
    int idThisPoint = 0;
    std::vector<std::string> notiListenersOfThisNoti;
    std::set<std::string> totalNotis;
    std::map<std::string, std::vector<IdPointStatus>> currentNotis;
    std::string thisNotiType;
    Ref<GameObject> thisNoti;
    bool isInNetwork = true;
    NotiStatusChangeEvent _notiStatusChangeEventEvent;
    bool weakupComplely = false;

    // Turns this dot on or off; a dot that has not woken yet is woken and takes the status as it does.
    void ChangeThisStatusNoti(bool statusNoti);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Apply(bool status);
    void OnNotiStatusChange(NotiStatusChangeEvent& e);
    std::optional<bool> weakupActionPending;
};

}  // namespace rh
