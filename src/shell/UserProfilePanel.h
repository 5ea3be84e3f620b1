#pragma once
// The player's profile pop-up: name, avatar, progress (level, experience, stage, train heads) and the total of
// every bonus stat, with two tabs (avatars, bonuses). Renaming is free once; after that each rename takes a
// rewarded advertisement, except for players who bought the removal of advertisements.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/BaseUI.h"
#include "progression/BonusStatsType.h"

namespace rh {

class Button;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class UserProfilePanel;

// A one-line text entry. The device keyboard (or a test) hands it text through SetText while it is being
// edited; EndEdit closes the editing. Control characters never enter it.
class UserNameInput : public Component {
public:
    Ref<Text> textComponent;
    bool isFocused = false;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // While focused: the text (without control characters) replaces the input's and onValueChanged follows.
    void SetText(const std::string& value);
    void Focus();
    void EndEdit();
    void Clear();

    static std::string WithoutControlCharacters(const std::string& value);

private:
    std::string text_;
};

class ProfileAvatarItem : public Component {
public:
    int idAvatar = 0;
    Ref<Image> thisIcon;
    Ref<Button> thisButton;
    Ref<GameObject> equippedIcon;
    Ref<UserProfilePanel> panel;

    void SetInfo(int id, bool isEquipped);
    void OnThisAvatarClick();

protected:
    void Awake() override;
};

class ProfileInfoBonusItem : public Component {
public:
    Ref<Text> nameBonus;
    Ref<Text> valueBonus;
    void SetInfo(const std::string& name, const std::string& value);
};

class UserProfilePanel : public BaseUI {
public:
    static constexpr const char* RENAME_REWARD = "change_user_name";

    Ref<Text> crUserName;
    Ref<UserNameInput> crInputUserName;
    Ref<GameObject> ruleUserName;
    Ref<Button> btnOkOnUserNameEdit;
    Ref<GameObject> btnEditIconFree;
    Ref<GameObject> btnEditIconAds;
    Ref<Button> btnEditUserName;
    Ref<Text> crLevel;
    Ref<Slider> crExpSlider;
    Ref<Text> crExp;
    Ref<Text> crStage;
    Ref<Text> crTrain;
    Ref<Image> crAvatar;
    Ref<GameObject> btnInfoSelected;
    Ref<GameObject> btnAvatarSelected;
    Ref<Button> btnTabInfo;
    Ref<Button> btnTabAvatar;
    Ref<Button> btnClose;
    Ref<GameObject> groupAvatar;
    Ref<GameObject> groupBonus;
    Ref<RectTransform> contentListAvatar;
    Ref<RectTransform> contentListInfoBonus;
    // Makes one item under its list's parent (the authored item templates).
    std::function<ProfileAvatarItem*(RectTransform* parent, int index)> avatarItemTemplate;
    std::function<ProfileInfoBonusItem*(RectTransform* parent, int index)> bonusItemTemplate;
    Ref<GameObject> thisRenameNoti;

    std::vector<Ref<ProfileAvatarItem>> listAvatar;
    std::vector<Ref<ProfileInfoBonusItem>> listInfoBonus;

    void ShowThisPanel();
    void HideThisPanel() { Hide(); }
    void ReloadCrPlayerProgressInfo();
    void ReloadInfoAvatar();
    void ReloadInfoBonus();
    void OnChangeAvatarClick() { ReloadInfoAvatar(); }
    void OpenTabAvatar();
    void OpenTabBonus();
    void ShowAndHideUserNameRule(bool isShow);
    void EditUserNameClick();
    void OnEditUserName();
    void OnChangeUserName();
    void OkWhenEditUserNameClick();

    // "+" and the short form of the stat's total less the unearned 1 (and less 100 more for Attack and
    // GoldBonus, whose totals start at 100), then " %".
    static std::string BonusValueText(BonusStatsType stat, const BigInteger& total);
    // Whether a typed name may replace the current one.
    static bool IsAcceptableName(const std::string& typed, const std::string& current);

protected:
    void Awake() override;
    void Start() override;

private:
    void EditStep();
    void RefreshRenameMarks();
    void EnsureItems();
    bool itemsMade_ = false;
};

}  // namespace rh
