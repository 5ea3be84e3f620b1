#pragma once
// The zombie lab screen: one widget per research node (in the table's order), joined by the edges each widget
// lists, and a detail area for the chosen node: level, current and next bonus, price and research time, and
// the actions of its state (research for DNA, finish now for diamonds, skip 30 minutes for an advertisement).
// A widget drawn at its maximum opens the nodes it lists 1.5 s later. The research-complete pop-up announces
// every finished research.
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/BaseUI.h"
#include "station/ZombieLabEvents.h"
#include "station/ZombieLabManager.h"

namespace rh {

class Button;
class GameObject;
class Image;
class NotiNeuralPoint;
class ShineEffect;
class Text;
class ZombieDNAChangeEvent;
class ZombieLabResearchCompletePanel;

class OnSkillNodeClicked : public GameEvent {
public:
    int NodeId = 0;
    ZombieLabNodeSkillStatus NodeStatus = ZombieLabNodeSkillStatus::None;
};

class ZombieLabSkillNode : public Component {
public:
    int nodeSkillId = 0;
    ZombieLabNodeSkillStatus nodeSkillStatus = ZombieLabNodeSkillStatus::None;  // as last drawn
    OnSkillNodeClicked skillNodeClickEvent;
    Ref<GameObject> groupThisSkillAble;
    Ref<GameObject> groupThisSkillNotAble;
    Ref<GameObject> groupNextSkillUpgradeAle;
    Ref<GameObject> groupNextSkillUpgradeNotAle;
    Ref<GameObject> bgChoose;
    Ref<GameObject> bgNotChoose;
    Ref<Button> ThisButton;
    Ref<NotiNeuralPoint> thisNoti;
    Ref<Text> crPerMaxLevelText;
    Ref<ShineEffect> fxBgChoose;
    Ref<ShineEffect> fxBgNotChoose;
    // The widgets this node opens when it reaches its maximum: the tree's edges.
    std::vector<Ref<ZombieLabSkillNode>> nextSkillNodes;

    void SetInfos(int nodeSkillId, ZombieLabNodeSkillStatus nodeSkillStatus);
    void SetNotChoose();
    void OnThisSkillNodeIdClicked();
    // True while the player's DNA covers the next level and no research runs.
    bool CheckUpgradeAble() const;
    // A widget last drawn locked asks the lab to open its node.
    void TryUnlock();

protected:
    void Awake() override;

private:
    Coroutine UnlockNextSkill();
    CoroutineHandle unlockRoutine_;
};

class ZombieLabPanel : public BaseUI, public IZombieLabScreen {
public:
    static constexpr int ADS_TIME_SKIP = 1800;
    static constexpr const char* SKIP_PLACEMENT = "rush_time_lad_upgrade";
    static constexpr const char* UPGRADE_EVENT = "upgrade_lad_node_skill";
    static constexpr const char* UPGRADE_EVENT_PARAM = "id_lab_node_skill";
    static constexpr const char* TUTORIAL = "FirstTimeZombieLabUpgrade";
    static constexpr const char* FREE_WORD = "ZombieLab_Free";

    // Detail area.
    Ref<Image> skillNodeChooseBg;
    Ref<Image> skillNodeChooseIcon;
    Ref<Text> skillNodeDes;
    Ref<Text> skillNodeCrValue;
    Ref<Text> skillNodeNextUpgradeValue;
    Ref<Text> skillNodePriceCompleteNow;
    Ref<Text> skillNodeUpgradeTimeRemain;
    Ref<Text> skillNodeAdsSkipTimeRemain;
    Ref<Text> skillNodeUpgradeProcess;
    Ref<Text> skillNodeUpgradeDNACost;
    Ref<Text> skillNodeUpgradeDNACostButAnotherInUpgradeProcess;
    Ref<Text> skillNodeUpgradeTimeRequire;
    Ref<Text> skillNodeUpgradeTimeRequireButAnotherInUpgradeProcess;
    Ref<Text> crDNA;
    Ref<GameObject> greenArrow;
    Ref<Button> skipTimeBtn;
    Ref<Button> upgradeBtn;
    Ref<Button> completeNowBtn;
    Ref<Button> closeBtn;
    Ref<ZombieLabResearchCompletePanel> researchCompletePanel;
    // State groups: exactly one shows for the chosen node (none for a locked one).
    Ref<GameObject> upgradeAble;
    Ref<GameObject> upgradeAbleButAnotherInUpgradeProcess;
    Ref<GameObject> inUpgradeProcess;
    Ref<GameObject> maxLevel;

    int nowChooseSkillId = 1;
    int priceCompleteNow = 1000;
    int adsTimeSkip = ADS_TIME_SKIP;
    std::vector<Ref<ZombieLabSkillNode>> skillNodes;

    // Draws everything and shows the screen.
    void ShowLab();

    void SetInfos() override;
    void ShowResearchComplete(int nodeSkillId) override;
    void SetChooseSkillNode(int id, ZombieLabNodeSkillStatus status);
    void UpdateUpgradeCountDown(UpdateCountDownSkinNodeUpgradeProcess& e);
    void OnSkillNodeClick(OnSkillNodeClicked& e);
    void OnZombieDNAChange(ZombieDNAChangeEvent& e);
    void OnUpgradeClick();
    void OnCompleteNowClick();
    void OnSkip30minClick();
    void OnCloseClick() { Hide(); }

    // "01:30:00" for 90 minutes.
    static std::string ResearchTimeText(int minutes);
    // "90:00" for 5400 seconds: whole minutes, then seconds.
    static std::string TimeLeftText(int seconds);
    static int CompleteNowPrice(int secondsLeft) { return secondsLeft / 60 * 5; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Coroutine ChooseFirstNode();
    void ShowCompleteNowPrice();
    void ShowTimeLeft(int seconds);
};

class ZombieLabResearchCompletePanel : public BaseUI {
public:
    Ref<Image> skillNodeIcon;
    Ref<Text> skillNodeDes;
    Ref<Button> closeBtn;

    void SetInfosAndShow(int nodeSkillId);
    void CloseThisPanel() { Hide(); }

protected:
    void Awake() override;
};

}  // namespace rh
