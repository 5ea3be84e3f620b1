/*
 * Builds the language, settings and profile pop-ups as node trees on the root canvas and joins
 * them to the top bar and the main manager. Each builder adds the panel component to a root,
 * stores the controls it creates in the panel's fields, and activates the root last. The language
 * chooser comes before the settings panel, which keeps a pointer to it; font components and
 * callbacks follow once all three trees exist. The callbacks hold Refs to the panels and test them
 * on every call.
 */
#include "shell/SettingsScreens.h"

#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "shell/CurencyPanel.h"
#include "shell/DeveloperOptions.h"
#include "shell/LanguagePanel.h"
#include "shell/LocalizationFontChange.h"
#include "shell/SettingPanel.h"
#include "shell/UIMainManager.h"
#include "shell/UserProfilePanel.h"
#include "shell/PopupBuilder.h"

namespace rh {

namespace {

using popup_ui::AddBar;
using popup_ui::AddButton;
using popup_ui::AddImage;
using popup_ui::AddText;
using popup_ui::Node;
using popup_ui::PopupRoot;

// The settings panel holds the language chooser, so the chooser's order is the higher one and it
// draws over the settings. The profile pop-up shares the order 50.
constexpr int SETTINGS_ORDER = 50;
constexpr int LANGUAGE_ORDER = 55;

using namespace popup_ui::palette;
const Color ROW{0.2f, 0.23f, 0.32f, 1};
const Color RED{0.9f, 0.25f, 0.2f, 1};

// The languages' own names on their buttons.
const LanguageText LANGUAGE_NAMES[] = {
    {SupportedLanguages::English, "English"},
    {SupportedLanguages::French, "Fran\u00e7ais"},
    {SupportedLanguages::German, "Deutsch"},
    {SupportedLanguages::Japanese, "\u65e5\u672c\u8a9e"},
    {SupportedLanguages::Korean, "\ud55c\uad6d\uc5b4"},
    {SupportedLanguages::Portuguese, "Portugu\u00eas"},
    {SupportedLanguages::Russian, "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
    {SupportedLanguages::Spanish, "Espa\u00f1ol"},
};

// Expects a non-null component, since c is dereferenced without a test.
RectTransform* RectOf(Component* c) {
    return c->GetComponent<RectTransform>();
}

// The panel receives two parallel lists, languageTexts and buttonLanguages, both in the order of
// LANGUAGE_NAMES, so index i means the same language in each.
LanguagePanel* BuildLanguagePanel(RectTransform* canvas) {
    RectTransform* root = PopupRoot("LanguagePanel", canvas, LANGUAGE_ORDER);
    auto* panel = root->gameObject()->AddComponent<LanguagePanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {760, 1100});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {700, 100}, {0, -60}, "Settings_Language", 52);
    panel->languageTexts.assign(std::begin(LANGUAGE_NAMES), std::end(LANGUAGE_NAMES));
    const int count = static_cast<int>(std::size(LANGUAGE_NAMES));
    for (int i = 0; i < count; ++i) {
        // Rows are 110 apart for buttons 95 high, leaving gaps of 15: i = 0 gives -170 and the
        // eighth language, i = 7, gives -170 - 770 = -940. The window is 1100 high, so a tenth
        // entry, at -1160, would fall below it.
        const float y = -170.0f - 110.0f * static_cast<float>(i);
        panel->buttonLanguages.push_back(
            AddButton(window, "Language" + std::to_string(i), {0.5f, 1}, {600, 95}, {0, y}, ROW, {}, " "));
    }
    Button* close = AddButton(window, "CloseButton", {1, 1}, {100, 100}, {-60, -60}, GREY, {}, "X");
    Ref<LanguagePanel> self(panel);
    // The handler outlives this function, so it tests a Ref at each click instead of using the raw
    // pointer.
    close->onClick.AddListener([self] {
        if (self) self->Hide();
    });
    root->gameObject()->SetActive(true);
    return panel;
}

// A switch row: the caption, and a button whose image and label show on or off.
Button* SwitchRow(RectTransform* window, const std::string& name, std::string_view caption, float y, Ref<Image>& image,
                  Ref<Text>& state) {
    // image and state are output parameters: they receive the button's own image and its new
    // label, so the caller can pass panel fields directly. The green fill and the Text_On label
    // are only a starting look, set without reading the saved switch.
    RectTransform* row = Node(name + "Row", window, {0.5f, 1}, {820, 110}, {0, y});
    AddImage(row, ROW);
    AddText(row, "Caption", {0, 0.5f}, {400, 90}, {230, 0}, caption, 42);
    Button* button = AddButton(row, name + "Button", {1, 0.5f}, {220, 90}, {-130, 0}, GREEN);
    image = button->GetComponent<Image>();
    state = AddText(RectOf(button), "State", {0.5f, 0.5f}, {200, 80}, {}, "Text_On", 40);
    return button;
}

// languagePanel must be built already, as its pointer is stored here. The root is activated at the
// end because the panel wires its buttons when it wakes; a button field filled after that would
// stay unwired.
SettingPanel* BuildSettingPanel(RectTransform* canvas, LanguagePanel* languagePanel, const std::string& policyUrl) {
    RectTransform* root = PopupRoot("SettingPanel", canvas, SETTINGS_ORDER);
    auto* panel = root->gameObject()->AddComponent<SettingPanel>();
    panel->languagePanel = languagePanel;
    panel->policyUrl = policyUrl;
    panel->onSprite = "switch_on";
    panel->offSprite = "switch_off";
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {900, 1460});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {700, 100}, {0, -70}, "Settings_Title", 56);
    panel->closeButton = AddButton(window, "CloseButton", {1, 1}, {110, 110}, {-70, -70}, GREY, {}, "X");
    // From here down the rows step by 130 with a height of 110, a gap of 20. The first offset is
    // -200 and the ninth, the restore button, is -200 - 8 * 130 = -1240, so inserting a row means
    // moving all those below it.
    panel->musicButton = SwitchRow(window, "Music", "Settings_Music", -200, panel->musicBgImg, panel->musicTxt);
    panel->soundButton = SwitchRow(window, "Sound", "Settings_Sound", -330, panel->soundBgImg, panel->soundTxt);
    panel->vibrationButton =
        SwitchRow(window, "Vibration", "Settings_Vibration", -460, panel->vibrationBgImg, panel->vibrationTxt);
    panel->languageButton =
        AddButton(window, "LanguageButton", {0.5f, 1}, {820, 110}, {0, -590}, ROW, "Settings_Language");
    Button* invite =
        AddButton(window, "InviteFriendButton", {0.5f, 1}, {820, 110}, {0, -720}, ORANGE, "Settings_InviteFriend");
    // As a child of the invite button the dot moves and hides with it, while its own GameObject
    // lets the panel toggle it separately.
    RectTransform* notice = Node("Notice", RectOf(invite), {1, 1}, {40, 40}, {-20, -20});
    AddImage(notice, RED);
    panel->buttonInviteFriend = invite;
    panel->imageIconNotifyInviteFriend = notice->gameObject();
    panel->rateButton = AddButton(window, "RateButton", {0.5f, 1}, {820, 110}, {0, -850}, ROW, "Settings_Rate");
    panel->contactButton =
        AddButton(window, "ContactButton", {0.5f, 1}, {820, 110}, {0, -980}, ROW, "Settings_ContactUs");
    panel->policyButton =
        AddButton(window, "PolicyButton", {0.5f, 1}, {820, 110}, {0, -1110}, ROW, "Settings_PrivacyPolicy");
    panel->buttonRestorePurchase =
        AddButton(window, "RestorePurchaseButton", {0.5f, 1}, {820, 110}, {0, -1240}, ROW, "Settings_Restore");
    panel->userClassTxt = AddText(window, "UserClassText", {0.5f, 0}, {700, 60}, {0, 50}, {}, 30);
    root->gameObject()->SetActive(true);
    return panel;
}

ProfileAvatarItem* MakeAvatarItem(RectTransform* parent, int index) {
    const int column = index % 4;
    const int line = index / 4;
    RectTransform* node =
        Node("Avatar" + std::to_string(index), parent, {0, 1}, {170, 170},
             {110.0f + 190.0f * static_cast<float>(column), -100.0f - 190.0f * static_cast<float>(line)});
    Image* image = AddImage(node, Color::white(), true);
    auto* button = node->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    RectTransform* mark = Node("Equipped", node, {1, 0}, {50, 50}, {-25, 25});
    AddImage(mark, GREEN);
    // The item's references are set before it wakes, so that its button is wired.
    node->gameObject()->SetActive(false);
    auto* item = node->gameObject()->AddComponent<ProfileAvatarItem>();
    item->thisIcon = image;
    item->thisButton = button;
    item->equippedIcon = mark->gameObject();
    node->gameObject()->SetActive(true);
    return item;
}

// Rows are 70 apart for a height of 64, so index 2 lands at -40 - 140 = -180.
ProfileInfoBonusItem* MakeBonusItem(RectTransform* parent, int index) {
    RectTransform* node =
        Node("Bonus" + std::to_string(index), parent, {0.5f, 1}, {780, 64}, {0, -40.0f - 70.0f * index});
    AddImage(node, ROW);
    auto* item = node->gameObject()->AddComponent<ProfileInfoBonusItem>();
    item->nameBonus = AddText(node, "Name", {0, 0.5f}, {480, 60}, {250, 0}, {}, 34);
    item->valueBonus = AddText(node, "Value", {1, 0.5f}, {260, 60}, {-140, 0}, {}, 34);
    item->valueBonus->color = GOLD;
    return item;
}

UserProfilePanel* BuildUserProfilePanel(RectTransform* canvas) {
    RectTransform* root = PopupRoot("UserProfilePanel", canvas, SETTINGS_ORDER);
    auto* panel = root->gameObject()->AddComponent<UserProfilePanel>();
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {960, 1500});
    AddImage(window, WINDOW, true);
    panel->btnClose = AddButton(window, "CloseButton", {1, 1}, {110, 110}, {-70, -70}, GREY, {}, "X");

    RectTransform* avatar = Node("Avatar", window, {0, 1}, {220, 220}, {160, -170});
    panel->crAvatar = AddImage(avatar, Color::white());
    panel->crUserName = AddText(window, "UserName", {0, 1}, {420, 80}, {520, -110}, {}, 48);
    Button* edit = AddButton(window, "EditNameButton", {0, 1}, {90, 90}, {790, -110}, ORANGE, {}, "\u270e");
    panel->btnEditUserName = edit;
    // The free and ad icons take the same place on the edit button, so showing both at once would
    // draw one over the other.
    RectTransform* free = Node("IconFree", RectOf(edit), {0, 0}, {60, 30}, {30, -10});
    AddText(free, "Label", {0.5f, 0.5f}, {60, 30}, {}, "Profile_Free", 22);
    panel->btnEditIconFree = free->gameObject();
    RectTransform* ads = Node("IconAds", RectOf(edit), {0, 0}, {60, 30}, {30, -10});
    AddText(ads, "Label", {0.5f, 0.5f}, {60, 30}, {}, {}, 22)->SetText("AD");
    panel->btnEditIconAds = ads->gameObject();
    RectTransform* noti = Node("RenameNoti", RectOf(edit), {1, 1}, {36, 36}, {-10, -10});
    AddImage(noti, RED);
    panel->thisRenameNoti = noti->gameObject();

    RectTransform* inputNode = Node("NameInput", window, {0, 1}, {420, 70}, {520, -200});
    AddImage(inputNode, ROW, true);
    auto* input = inputNode->gameObject()->AddComponent<UserNameInput>();
    input->textComponent = AddText(inputNode, "Text", {0.5f, 0.5f}, {400, 60}, {}, {}, 36);
    panel->crInputUserName = input;
    RectTransform* rule = Node("NameRule", window, {0, 1}, {560, 60}, {590, -270});
    AddText(rule, "Text", {0.5f, 0.5f}, {560, 60}, {}, "Profile_NameRule", 26);
    panel->ruleUserName = rule->gameObject();
    panel->btnOkOnUserNameEdit = AddButton(window, "OkButton", {0, 1}, {120, 70}, {850, -200}, GREEN, "Text_OK");

    AddText(window, "LevelCaption", {0, 1}, {200, 60}, {400, -330}, "Text_Level", 36);
    panel->crLevel = AddText(window, "Level", {0, 1}, {120, 60}, {540, -330}, {}, 40);
    panel->crExpSlider = AddBar(window, "ExpSlider", {0, 1}, {420, 36}, {520, -390});
    panel->crExp = AddText(window, "Exp", {0, 1}, {300, 50}, {520, -440}, {}, 30);
    AddText(window, "StageCaption", {0, 1}, {200, 60}, {160, -520}, "Profile_Stage", 34);
    panel->crStage = AddText(window, "Stage", {0, 1}, {200, 60}, {360, -520}, {}, 38);
    AddText(window, "TrainCaption", {0, 1}, {200, 60}, {560, -520}, "Profile_Train", 34);
    panel->crTrain = AddText(window, "Train", {0, 1}, {200, 60}, {760, -520}, {}, 38);

    Button* tabAvatar = AddButton(window, "TabAvatar", {0, 1}, {420, 90}, {250, -620}, ROW, "Profile_TabAvatar");
    Button* tabBonus = AddButton(window, "TabBonus", {0, 1}, {420, 90}, {710, -620}, ROW, "Profile_TabBonus");
    // The gold strips are handed over as GameObjects of their own, so a selected tab can be marked
    // without touching the button's image.
    RectTransform* avatarMark = Node("Selected", RectOf(tabAvatar), {0.5f, 0}, {400, 10}, {0, 5});
    AddImage(avatarMark, GOLD);
    RectTransform* bonusMark = Node("Selected", RectOf(tabBonus), {0.5f, 0}, {400, 10}, {0, 5});
    AddImage(bonusMark, GOLD);
    panel->btnTabAvatar = tabAvatar;
    panel->btnTabInfo = tabBonus;
    panel->btnAvatarSelected = avatarMark->gameObject();
    panel->btnInfoSelected = bonusMark->gameObject();

    // Both groups cover the same 880 by 780 area, so the tabs swap content in place; with both
    // active the lists would overlap.
    RectTransform* groupAvatar = Node("GroupAvatar", window, {0.5f, 0}, {880, 780}, {0, 420});
    RectTransform* groupBonus = Node("GroupBonus", window, {0.5f, 0}, {880, 780}, {0, 420});
    panel->groupAvatar = groupAvatar->gameObject();
    panel->groupBonus = groupBonus->gameObject();
    RectTransform* avatarList = Node("List", groupAvatar, {0.5f, 0.5f}, {880, 780});
    RectTransform* bonusList = Node("List", groupBonus, {0.5f, 0.5f}, {880, 780});
    panel->contentListAvatar = avatarList;
    panel->contentListInfoBonus = bonusList;
    // The panel gets the functions themselves, not ready items, so items can be made on demand.
    // The zero-based index decides the position, so a skipped index leaves a hole in the layout.
    panel->avatarItemTemplate = MakeAvatarItem;
    panel->bonusItemTemplate = MakeBonusItem;
    root->gameObject()->SetActive(true);
    return panel;
}

// Every text of a pop-up takes the current language's font when it is shown.
void AddFontSwitchers(Component* popup) {
    // The true argument takes in inactive children, so texts in hidden groups are covered. Only
    // texts that exist now are found, which is why this runs after the panels are built.
    std::vector<Text*> texts;
    popup->gameObject()->GetComponentsInChildren<Text>(texts, true);
    for (Text* text : texts)
        text->gameObject()->AddComponent<UITextLocalizationFontChangeComponent>()->text = text;
}

// Either partner may be missing: without a top bar an error is logged and setup goes on to the
// manager, and without a manager the closers are left unset.
void Connect(RectTransform* canvas, SettingPanel* settings, UserProfilePanel* profile) {
    Ref<SettingPanel> settingsRef(settings);
    Ref<UserProfilePanel> profileRef(profile);
    if (CurencyPanel* bar = canvas->gameObject()->GetComponentInChildren<CurencyPanel>(true)) {
        bar->showSettings = [settingsRef] {
            if (settingsRef) settingsRef->Show();
        };
        bar->showUserProfile = [profileRef] {
            if (profileRef) profileRef->ShowThisPanel();
        };
    } else {
        Log::Error("Settings screens: the canvas has no top bar; nothing opens the settings and profile pop-ups");
    }
    // The manager is looked for on the canvas node itself, not below it. The visibility tests let
    // the sweep call these closers whatever is open, without hiding a closed pop-up a second time.
    if (auto* manager = canvas->GetComponent<UIMainManager>()) {
        manager->popupClosers.settings = [settingsRef] {
            if (settingsRef && settingsRef->IsVisible()) settingsRef->Hide();
        };
        manager->popupClosers.userProfile = [profileRef] {
            if (profileRef && profileRef->IsVisible()) profileRef->HideThisPanel();
        };
    }
}

}  // namespace

// A file that cannot be opened is a warning, while one that opens but holds no text under
// policyUrl is an error. Both return an empty string, so the caller needs no separate error path;
// a policyUrl of 5, for example, fails the text test and takes the error path.
std::string ReadPolicyUrl(const std::string& contentFolder) {
    const std::string path = contentFolder + "/config/settings_links.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warningf("Settings screens: no link file {}; the privacy policy has no link", path);
        return {};
    }
    // With exceptions off, malformed JSON gives a discarded value, which fails the is_object test
    // and reaches the error below instead of throwing.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_object()) {
        if (auto it = doc.find("policyUrl"); it != doc.end() && it->is_string()) return it->get<std::string>();
    }
    Log::Errorf("{}: expected an object with the text \"policyUrl\"; the privacy policy has no link", path);
    return {};
}

void BuildSettingsScreens(Scene& scene) {
    // Comes before any text is created, so the pop-ups are built with the saved language already
    // in force.
    LanguagePanel::ApplySavedLanguage();
    RectTransform* canvas = popup_ui::RootCanvas(scene, "Settings screens");
    LanguagePanel* language = BuildLanguagePanel(canvas);
    SettingPanel* settings = BuildSettingPanel(canvas, language, ReadPolicyUrl(Application::contentPath()));
    UserProfilePanel* profile = BuildUserProfilePanel(canvas);
    // A pop-up added to this function needs an entry here too, or its texts get no font component.
    for (Component* popup : std::initializer_list<Component*>{language, settings, profile})
        AddFontSwitchers(popup);
    Connect(canvas, settings, profile);
#if RAVELHORN_DEV_BUILD
    BuildDeveloperTools(canvas);
#endif
}

}  // namespace rh
