/*
 * Builds the zombie lab's interface from code: a research-complete pop-up, and a lab panel with a
 * tree of nodes above a detail area. The builders create the objects and hand pointers to them to
 * the panel, pop-up and node widgets through public fields; what is shown later is decided by
 * those components. The rows of ZombieLabData decide which nodes exist, while TreeLayout decides
 * where they sit and what they lead to. Order matters: the pop-up comes before the panel that
 * points to it, node widgets before their edges, and each root is activated only after its fields
 * are filled.
 */
#include "station/lab/ZombieLabScreens.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/NotiNeuralPoint.h"
#include "framework/ui/UIPanel.h"
#include "shell/GameManager.h"
#include "shell/MainScreen.h"
#include "shell/ShineEffect.h"
#include "shell/PopupBuilder.h"
#include "station/lab/ZombieLabData.h"
#include "station/lab/ZombieLabPanel.h"

namespace rh {

namespace {

using main_screen::ButtonNode;
using main_screen::ImageNode;
using main_screen::Node;

// The pop-up takes the higher order because it has to lie above the lab panel even though it is
// created first.
constexpr int LAB_ORDER = 20;
constexpr int POPUP_ORDER = 25;

const Color WINDOW{0.12f, 0.16f, 0.16f, 1};
const Color CARD{0.18f, 0.24f, 0.24f, 1};
// OPEN and SHUT fill the two faces of a node's button; FRAME further down marks the chosen node.
const Color OPEN{0.3f, 0.65f, 0.45f, 1};
const Color SHUT{0.35f, 0.35f, 0.4f, 1};
const Color GREEN{0.25f, 0.7f, 0.3f, 1};
const Color ORANGE{0.95f, 0.6f, 0.15f, 1};
const Color BLUE{0.25f, 0.5f, 0.9f, 1};
const Color GREY{0.45f, 0.45f, 0.5f, 1};
const Color FRAME{1.0f, 0.85f, 0.3f, 1};

// The tree's layout: where each node sits and the nodes it opens.
struct NodeLayout {
    // Offset from the centre of the tree area, with y growing upwards, so node 1 at 340 is the top
    // of the tree.
    Vector2 position;
    // Ids rather than pointers, resolved once the widgets exist; an id without a row in the table
    // simply yields no edge.
    std::vector<int> next;
};
// Node 1 splits into the branches 2-4-6 and 3-5-7, which meet again at 8 and end at 9. The map is
// built on the first call and the same object is returned afterwards, so an iterator from one call
// may be compared with end() from another.
const std::map<int, NodeLayout>& TreeLayout() {
    static const std::map<int, NodeLayout> layout = {
        {1, {{0, 340}, {2, 3}}}, {2, {{-230, 170}, {4}}}, {3, {{230, 170}, {5}}},
        {4, {{-230, 0}, {6}}},   {5, {{230, 0}, {7}}},    {6, {{-230, -170}, {8}}},
        {7, {{230, -170}, {8}}}, {8, {{0, -300}, {9}}},   {9, {{0, -420}, {}}},
    };
    return layout;
}

// A non-empty wordId wins and `text` is then ignored. With neither given the label starts empty,
// which is how the labels that receive their values later are made.
Text* Label(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 position,
            float fontSize, std::string_view wordId = {}, std::string_view text = {}) {
    RectTransform* node = Node(name, parent, anchor, size, position);
    auto* label = node->gameObject()->AddComponent<Text>();
    // Labels lie on top of buttons, so they must not catch the taps meant for the button below.
    label->raycastTarget = false;
    label->fontSize = fontSize;
    if (!wordId.empty())
        label->SetWordId(wordId);
    else
        label->SetText(text);
    return label;
}

// The label is stretched over the whole button, so the size given to it at creation does not last.
// For a fixed caption such as "X", pass an empty wordId and the text.
Button* LabelledButton(const std::string& name, RectTransform* parent, Color color, Vector2 anchor, Vector2 size,
                       Vector2 position, std::string_view wordId, std::string_view text = {}) {
    Button* button = ButtonNode(name, parent, color, anchor, size, position);
    Text* label = Label("Label", button->GetComponent<RectTransform>(), {0.5f, 0.5f}, size, {}, 40, wordId, text);
    label->rectTransform()->Stretch();
    return button;
}

// An empty object filling its parent, so that everything under it can be switched on or off
// together.
GameObject* Group(const std::string& name, RectTransform* parent) {
    RectTransform* node = RectTransform::Create(name, parent);
    node->Stretch();
    return node->gameObject();
}

// A full-screen pop-up root, inactive until its parts are wired; it fades in and out over 0.2 s.
RectTransform* PopupRoot(const std::string& name, RectTransform* canvas, int order) {
    return popup_ui::PopupRoot(name, canvas, order, {true, 0.2f, 0.2f});
}

// The node is created inactive and switched on in the last step, so the widget does not come alive
// before its fields and nodeSkillId are set.
ZombieLabSkillNode* BuildNodeWidget(RectTransform* tree, int id, Vector2 position) {
    RectTransform* node = RectTransform::Create("Node" + std::to_string(id), tree, false);
    node->Place({0.5f, 0.5f}, {170, 150}, position);
    auto* widget = node->gameObject()->AddComponent<ZombieLabSkillNode>();
    // Both backgrounds are 170 by 150 and the button is 150 by 130, which leaves a rim of 10 units
    // on each side; the rim's colour shows whether the node is chosen.
    Image* bgNotChoose = ImageNode("BgNotChoose", node, CARD, {0.5f, 0.5f}, {170, 150});
    Image* bgChoose = ImageNode("BgChoose", node, FRAME, {0.5f, 0.5f}, {170, 150});
    widget->bgNotChoose = bgNotChoose->gameObject();
    widget->bgChoose = bgChoose->gameObject();
    widget->fxBgNotChoose = bgNotChoose->gameObject()->AddComponent<ShineEffect>();
    widget->fxBgChoose = bgChoose->gameObject()->AddComponent<ShineEffect>();
    // A new node starts as not chosen.
    bgChoose->gameObject()->SetActive(false);
    Button* button = ButtonNode("Button", node, Color::white(), {0.5f, 0.5f}, {150, 130});
    widget->ThisButton = button;
    RectTransform* face = button->GetComponent<RectTransform>();
    // Two faces of equal size in the same place, meant as alternatives; the widget gets both and
    // this builder does not pick one.
    GameObject* able = Group("Able", face);
    able->AddComponent<Image>()->color = OPEN;
    GameObject* notAble = Group("NotAble", face);
    notAble->AddComponent<Image>()->color = SHUT;
    widget->groupThisSkillAble = able;
    widget->groupThisSkillNotAble = notAble;
    // These two markers also share one spot at the bottom edge and are handed over as a pair.
    widget->groupNextSkillUpgradeAle = ImageNode("NextAble", node, GREEN, {0.5f, 0}, {40, 16}, {0, -4})->gameObject();
    widget->groupNextSkillUpgradeNotAle =
        ImageNode("NextNotAble", node, GREY, {0.5f, 0}, {40, 16}, {0, -4})->gameObject();
    widget->crPerMaxLevelText = Label("Level", face, {0.5f, 0.5f}, {150, 60}, {0, -20}, 30);
    Label("Id", face, {0.5f, 0.5f}, {150, 50}, {0, 30}, 34, {}, std::to_string(id));
    // The component sits on the parent and the dot is a separate child, so hiding the dot leaves
    // the component's own object active.
    RectTransform* dotNode = Node("Noti", node, {1, 1}, {36, 36}, {-10, -10});
    Image* dot = ImageNode("Dot", dotNode, Color(1, 0.15f, 0.15f, 1), {0.5f, 0.5f}, {36, 36});
    auto* noti = dotNode->gameObject()->AddComponent<NotiNeuralPoint>();
    noti->thisNoti = dot->gameObject();
    noti->isInNetwork = false;
    widget->thisNoti = noti;
    widget->nodeSkillId = id;
    node->gameObject()->SetActive(true);
    return widget;
}

// The upper part describes the selected node; below it four state groups share the same place and
// size. They are alternatives, so showing two at once would draw them over each other.
void BuildDetail(RectTransform* window, ZombieLabPanel* panel) {
    RectTransform* detail = Node("Detail", window, {0.5f, 0}, {940, 640}, {0, 360});
    panel->skillNodeChooseBg = ImageNode("ChooseBg", detail, CARD, {0.5f, 0.5f}, {940, 640});
    auto* iconImage = ImageNode("Icon", detail, Color::white(), {0, 1}, {130, 130}, {90, -90});
    panel->skillNodeChooseIcon = iconImage;
    panel->skillNodeUpgradeProcess = Label("LevelProgress", detail, {0, 1}, {200, 60}, {90, -190}, 36);
    panel->skillNodeDes = Label("Description", detail, {0.5f, 1}, {620, 120}, {90, -80}, 36);
    panel->skillNodeCrValue = Label("CurrentValue", detail, {0.5f, 1}, {200, 70}, {-40, -190}, 46);
    panel->greenArrow = Label("GreenArrow", detail, {0.5f, 1}, {80, 70}, {90, -190}, 46, {}, ">")->gameObject();
    panel->skillNodeNextUpgradeValue = Label("NextValue", detail, {0.5f, 1}, {200, 70}, {220, -190}, 46);

    RectTransform* able = Node("UpgradeAble", detail, {0.5f, 0}, {900, 360}, {0, 190});
    panel->upgradeAble = able->gameObject();
    Label("CostCaption", able, {0, 1}, {300, 60}, {170, -50}, 34, "ZombieLab_Cost");
    panel->skillNodeUpgradeDNACost = Label("DnaCost", able, {0, 1}, {300, 60}, {170, -110}, 44);
    Label("TimeCaption", able, {1, 1}, {300, 60}, {-170, -50}, 34, "ZombieLab_Time");
    panel->skillNodeUpgradeTimeRequire = Label("TimeRequire", able, {1, 1}, {300, 60}, {-170, -110}, 44);
    panel->upgradeBtn =
        LabelledButton("ResearchButton", able, GREEN, {0.5f, 0}, {420, 120}, {0, 80}, "ZombieLab_Research");

    // The same cost and time as in the group above, but with a notice instead of the research
    // button. These are separate labels with their own panel fields, so a change to how cost or
    // time is displayed has to reach both sets.
    RectTransform* busy = Node("UpgradeAbleBusy", detail, {0.5f, 0}, {900, 360}, {0, 190});
    panel->upgradeAbleButAnotherInUpgradeProcess = busy->gameObject();
    Label("CostCaption", busy, {0, 1}, {300, 60}, {170, -50}, 34, "ZombieLab_Cost");
    panel->skillNodeUpgradeDNACostButAnotherInUpgradeProcess =
        Label("DnaCost", busy, {0, 1}, {300, 60}, {170, -110}, 44);
    Label("TimeCaption", busy, {1, 1}, {300, 60}, {-170, -50}, 34, "ZombieLab_Time");
    panel->skillNodeUpgradeTimeRequireButAnotherInUpgradeProcess =
        Label("TimeRequire", busy, {1, 1}, {300, 60}, {-170, -110}, 44);
    Label("Busy", busy, {0.5f, 0}, {800, 80}, {0, 80}, 36, "ZombieLab_Busy");

    RectTransform* process = Node("InUpgradeProcess", detail, {0.5f, 0}, {900, 360}, {0, 190});
    panel->inUpgradeProcess = process->gameObject();
    Label("TimeLeftCaption", process, {0.5f, 1}, {400, 60}, {0, -40}, 34, "ZombieLab_TimeLeft");
    panel->skillNodeUpgradeTimeRemain = Label("TimeRemain", process, {0.5f, 1}, {400, 80}, {0, -110}, 56);
    // Made with ButtonNode instead of LabelledButton because each of these two buttons carries two
    // lines, a fixed caption and a value. Their centres are 220 in from either side of a 900 wide
    // group, so 460 apart, which leaves 80 between buttons 380 wide.
    panel->completeNowBtn = ButtonNode("CompleteNowButton", process, BLUE, {0, 0}, {380, 130}, {220, 80});
    RectTransform* completeFace = panel->completeNowBtn->GetComponent<RectTransform>();
    Label("Caption", completeFace, {0.5f, 1}, {360, 50}, {0, -35}, 30, "ZombieLab_FinishNow");
    panel->skillNodePriceCompleteNow = Label("Price", completeFace, {0.5f, 0}, {360, 60}, {0, 35}, 40);
    panel->skipTimeBtn = ButtonNode("SkipButton", process, ORANGE, {1, 0}, {380, 130}, {-220, 80});
    RectTransform* skipFace = panel->skipTimeBtn->GetComponent<RectTransform>();
    Label("Caption", skipFace, {0.5f, 1}, {360, 50}, {0, -35}, 30, "ZombieLab_Skip");
    panel->skillNodeAdsSkipTimeRemain = Label("SkipRemain", skipFace, {0.5f, 0}, {360, 60}, {0, 35}, 36);

    RectTransform* max = Node("MaxLevel", detail, {0.5f, 0}, {900, 360}, {0, 190});
    panel->maxLevel = max->gameObject();
    Label("Text", max, {0.5f, 0.5f}, {800, 100}, {}, 52, "ZombieLab_MaxLevel");
    // All four start hidden, so no state shows until the panel has chosen one.
    for (GameObject* group : {able->gameObject(), busy->gameObject(), process->gameObject(), max->gameObject()})
        group->SetActive(false);
}

ZombieLabResearchCompletePanel* BuildCompletePanel(RectTransform* canvas) {
    RectTransform* root = PopupRoot("ZombieLabResearchCompletePanel", canvas, POPUP_ORDER);
    auto* popup = root->gameObject()->AddComponent<ZombieLabResearchCompletePanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {860, 700});
    // The background catches taps inside the window, so they do not fall through to whatever lies
    // beneath.
    ImageNode("Background", window, WINDOW, {0.5f, 0.5f}, {860, 700})->raycastTarget = true;
    Label("Title", window, {0.5f, 1}, {760, 100}, {0, -70}, 56, "ZombieLab_ResearchComplete");
    popup->skillNodeIcon = ImageNode("Icon", window, Color::white(), {0.5f, 0.5f}, {180, 180}, {0, 90});
    popup->skillNodeDes = Label("Description", window, {0.5f, 0.5f}, {760, 120}, {0, -60}, 40);
    popup->closeBtn = LabelledButton("OkButton", window, GREEN, {0.5f, 0}, {360, 120}, {0, 100}, "Text_Claim");
    // Last on purpose: the root stays inactive until the icon, description and button are wired.
    root->gameObject()->SetActive(true);
    return popup;
}

// `popup` must already be built, as the panel keeps the pointer.
ZombieLabPanel* BuildLabPanel(RectTransform* canvas, ZombieLabResearchCompletePanel* popup) {
    RectTransform* root = PopupRoot("ZombieLabPanel", canvas, LAB_ORDER);
    auto* panel = root->gameObject()->AddComponent<ZombieLabPanel>();
    panel->researchCompletePanel = popup;
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {1000, 1800});
    ImageNode("Background", window, WINDOW, {0.5f, 0.5f}, {1000, 1800})->raycastTarget = true;
    Label("Title", window, {0.5f, 1}, {700, 100}, {0, -70}, 56, "ZombieLab_Title");
    panel->closeBtn = LabelledButton("CloseButton", window, GREY, {1, 1}, {110, 110}, {-70, -70}, {}, "X");
    Label("DnaCaption", window, {0, 1}, {200, 60}, {130, -160}, 34, "ZombieLab_Dna");
    panel->crDNA = Label("Dna", window, {0, 1}, {200, 60}, {330, -160}, 40);

    RectTransform* tree = Node("Tree", window, {0.5f, 1}, {940, 920}, {0, -680});
    // Without the table the error is logged and the tree stays empty, but the rest of the panel is
    // still built.
    const ZombieLabData* data = GameManager::Data<ZombieLabData>();
    // Finds widgets by id for the edge pass. Ids are expected to be unique: with a repeated one
    // both widgets would join skillNodes, but only the later would take part in edges.
    std::map<int, ZombieLabSkillNode*> byId;
    if (data) {
        int unplaced = 0;
        for (const auto& row : data->zombieLabSkillNodeData) {
            auto it = TreeLayout().find(row.nodeId);
            Vector2 position;
            if (it != TreeLayout().end()) {
                position = it->second.position;
            } else {
                // Rows of four, filled left to right and then downwards; the integer division
                // gives the row. The sixth such node has unplaced = 5, so column 1 and row 1: x =
                // -300 + 200 = -100, y = 420 - 160 = 260.
                position = {-300.0f + 200.0f * static_cast<float>(unplaced % 4),
                            420.0f - 160.0f * static_cast<float>(unplaced / 4)};
                ++unplaced;
                Log::Warningf("Zombie lab screen: node {} has no place in the tree; it is put aside with no edges",
                              row.nodeId);
            }
            ZombieLabSkillNode* widget = BuildNodeWidget(tree, row.nodeId, position);
            byId[row.nodeId] = widget;
            // Keeps the order of the table's rows, unlike byId, which is sorted by id.
            panel->skillNodes.push_back(widget);
        }
    } else {
        Log::Error("Zombie lab screen: no ZombieLabData table; the tree is empty");
    }
    // A second pass, because an edge may lead to a node whose row comes later: node 1 needs the
    // widgets of 2 and 3, wherever they stand in the table.
    for (auto& [id, widget] : byId) {
        auto it = TreeLayout().find(id);
        if (it == TreeLayout().end()) continue;
        for (int next : it->second.next) {
            // A target missing from the table is skipped without a log entry, so a shorter table
            // still gives a working tree.
            if (auto n = byId.find(next); n != byId.end()) widget->nextSkillNodes.push_back(n->second);
        }
    }
    BuildDetail(window, panel);
    // Only now are the node list, the edges and the detail fields complete, so the panel may come
    // alive.
    root->gameObject()->SetActive(true);
    return panel;
}

}  // namespace

// The pop-up is built first because the lab panel takes its pointer. Both hang under the scene's
// root canvas, so nothing needs to be returned.
void BuildZombieLabScreens(Scene& scene) {
    RectTransform* canvas = popup_ui::RootCanvas(scene, "Zombie lab screen");
    ZombieLabResearchCompletePanel* popup = BuildCompletePanel(canvas);
    BuildLabPanel(canvas, popup);
}

}  // namespace rh
