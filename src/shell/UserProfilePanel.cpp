/*
 * Shows the player's name, progress, avatars and bonuses, and lets the player change name and
 * avatar. The panel creates its list items once, then refills them from the profile, the sprite
 * collection and the bonus calculator each time it is shown. Renaming runs through events: the
 * edit button opens the input, at once or after a rewarded video, typing previews the name, and
 * the end of editing checks and saves it. The profile's hasFreeEditUserName ties these steps
 * together, as it opens the edit, permits the change and selects the button's icon.
 */
#include "shell/UserProfilePanel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/ClickBinding.h"
#include "framework/utils/GameExtension.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/ShopProfile.h"
#include "progression/BonusStatCalculator.h"
#include "progression/PlayerLevelData.h"
#include "progression/TrainHeadManager.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/SpriteCollection.h"

namespace rh {

// ---- the name input ----

std::string UserNameInput::WithoutControlCharacters(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // The cast matters where char is signed: bytes of 0x80 and above, which make up non-ASCII
        // letters in UTF-8, would be negative and be dropped as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) continue;
        out.push_back(c);
    }
    return out;
}

void UserNameInput::SetText(const std::string& value) {
    // Text is taken only between Focus and EndEdit; outside an edit the call has no effect and
    // raises no event.
    if (!isFocused) return;
    text_ = WithoutControlCharacters(value);
    if (Text* t = textComponent.Get()) t->SetText(text_);
    onValueChanged.Invoke(text_);
}

void UserNameInput::Focus() {
    isFocused = true;
}

void UserNameInput::EndEdit() {
    if (!isFocused) return;
    // Focus is dropped before the listeners run, so a second EndEdit, even from inside a listener,
    // returns at once and the name is handled once per edit.
    isFocused = false;
    onEndEdit.Invoke(text_);
}

// Unlike SetText this works without focus and raises no onValueChanged, so emptying the field does
// not touch the name preview.
void UserNameInput::Clear() {
    text_.clear();
    if (Text* t = textComponent.Get()) t->SetText("");
}

// ---- the items ----

void ProfileAvatarItem::Awake() {
    Ref<ProfileAvatarItem> self(this);
    if (Button* b = thisButton.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnThisAvatarClick();
        });
}

void ProfileAvatarItem::SetInfo(int id, bool isEquipped) {
    // The id is also the avatar's index in the sprite collection. An index without a sprite clears
    // the icon, so a reused item does not keep an old picture.
    idAvatar = id;
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    const std::string* sprite = sprites ? sprites->GetSpriteAvatarByIndex(id) : nullptr;
    if (Image* icon = thisIcon.Get()) icon->sprite = sprite ? *sprite : std::string();
    // The avatar in use cannot be clicked again; the next refresh makes it clickable once another
    // one is chosen.
    if (Button* b = thisButton.Get()) b->SetInteractable(!isEquipped);
    if (GameObject* mark = equippedIcon.Get()) mark->SetActive(isEquipped);
}

void ProfileAvatarItem::OnThisAvatarClick() {
    // The profile is changed before the panel is told, so a refresh made by the panel already sees
    // the new avatar.
    if (PlayerProfile* player = GameManager::Profile<PlayerProfile>()) player->idCrAvatar = idAvatar;
    if (UserProfilePanel* p = panel.Get()) p->OnChangeAvatarClick();
}

void ProfileInfoBonusItem::SetInfo(const std::string& name, const std::string& value) {
    if (Text* t = nameBonus.Get()) t->SetText(name);
    if (Text* t = valueBonus.Get()) t->SetText(value);
}

// ---- the panel ----

std::string UserProfilePanel::BonusValueText(BonusStatsType stat, const BigInteger& total) {
    // The total holds more than the bonus, and the surplus is taken off before display: 1 for
    // every stat, and a further 100 for Attack and GoldBonus. An Attack total of 151 therefore
    // shows 50 percent, while a total of 21 for another stat shows 20.
    BigInteger shown = total - 1;
    if (stat == BonusStatsType::Attack || stat == BonusStatsType::GoldBonus) shown -= 100;
    return "+" + NumberConverter::ToStringN0(shown, NumberLengthType::Short) + " %";
}

bool UserProfilePanel::IsAcceptableName(const std::string& typed, const std::string& current) {
    // Retyping the current name is refused, so it does not use up a free rename. The default name
    // is refused as well. Both comparisons are exact, so a change of case counts as a new name.
    return !typed.empty() && typed != current && typed != PlayerProfile::DEFAULT_USER_NAME;
}

void UserProfilePanel::Awake() {
    BaseUI::Awake();
    Ref<UserProfilePanel> self(this);
    BindClick(btnEditUserName.Get(), this, &UserProfilePanel::EditUserNameClick);
    BindClick(btnOkOnUserNameEdit.Get(), this, &UserProfilePanel::OkWhenEditUserNameClick);
    BindClick(btnTabInfo.Get(), this, &UserProfilePanel::OpenTabBonus);
    BindClick(btnTabAvatar.Get(), this, &UserProfilePanel::OpenTabAvatar);
    BindClick(btnClose.Get(), this, &UserProfilePanel::HideThisPanel);
    if (UserNameInput* input = crInputUserName.Get()) {
        // These listeners outlive a single edit and may be called when the panel is gone, hence
        // the Ref.
        input->onValueChanged.AddListener([self](const std::string&) {
            if (self) self->OnEditUserName();
        });
        input->onEndEdit.AddListener([self](const std::string&) {
            if (self) self->OnChangeUserName();
        });
    }
}

void UserProfilePanel::Start() {
    BaseUI::Start();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (GameObject* noti = thisRenameNoti.Get()) noti->SetActive(player && player->shouldShowRenameNotiFirstTime);
    // The items are needed here too, since Start and ShowThisPanel may come in either order; the
    // guard in EnsureItems makes the second call free.
    EnsureItems();
    ShowAndHideUserNameRule(false);
    OpenTabAvatar();
}

void UserProfilePanel::EnsureItems() {
    if (itemsMade_) return;
    // The lists are filled in a single pass, so the item templates, the services and the sprite
    // collection have to be in place before the first call.
    itemsMade_ = true;
    ServiceManager* services = ServiceManager::ExistingInstance();
    const BonusStatCalculator* bonus = services ? services->BonusStatCalculator.get() : nullptr;
    const int bonusCount = bonus ? bonus->GetBonusCount() : 0;
    while (bonusItemTemplate && static_cast<int>(listInfoBonus.size()) < bonusCount) {
        ProfileInfoBonusItem* item =
            bonusItemTemplate(contentListInfoBonus.Get(), static_cast<int>(listInfoBonus.size()));
        // A template that returns null ends the loop. The list would not grow, and the condition
        // would stay true forever.
        if (!item) break;
        listInfoBonus.emplace_back(item);
    }
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    const int avatarCount = sprites ? sprites->GetSpriteAvatarCount() : 0;
    while (avatarItemTemplate && static_cast<int>(listAvatar.size()) < avatarCount) {
        ProfileAvatarItem* item = avatarItemTemplate(contentListAvatar.Get(), static_cast<int>(listAvatar.size()));
        if (!item) break;
        // The item reports a click through this link, so without it a new avatar would be stored
        // but the panel not told.
        item->panel = this;
        listAvatar.emplace_back(item);
    }
}

void UserProfilePanel::RefreshRenameMarks() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // Without a profile the rename counts as not free and the advertisement icon is shown.
    const bool free = player && player->hasFreeEditUserName;
    if (GameObject* ads = btnEditIconAds.Get()) ads->SetActive(!free);
    if (GameObject* mark = btnEditIconFree.Get()) mark->SetActive(free);
}

void UserProfilePanel::ShowThisPanel() {
    // Everything is filled in before Show, so the panel does not appear with the figures of its
    // last visit.
    EnsureItems();
    RefreshRenameMarks();
    ReloadCrPlayerProgressInfo();
    Show();
}

void UserProfilePanel::ReloadCrPlayerProgressInfo() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player) return;
    if (Text* t = crUserName.Get()) t->SetText(player->crUserName);
    if (Text* t = crStage.Get()) t->SetText(fmt::format("{}-{}", player->currentGameStage, player->currentGameLevel));
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (const TrainHeadManager* heads = services ? services->TrainHeadManager.get() : nullptr) {
        if (Text* t = crTrain.Get())
            t->SetText(fmt::format("{}/{}", heads->GetTotalUnlockedTrainCount(), heads->GetTotalTrainCount()));
    }
    if (Text* t = crLevel.Get()) t->SetText(std::to_string(player->currentPlayerLevel));
    const PlayerLevelData* levels = GameManager::Data<PlayerLevelData>();
    const int require = levels ? levels->GetLevelExpRequire(player->currentPlayerLevel) : 0;
    // A level without a requirement shows a full bar rather than a division by zero.
    if (Slider* s = crExpSlider.Get())
        s->SetValue(require > 0 ? static_cast<float>(player->currentExp) / static_cast<float>(require) : 1.0f);
    if (Text* t = crExp.Get()) t->SetText(fmt::format("{}/{}", player->currentExp, require));
    ReloadInfoAvatar();
    ReloadInfoBonus();
}

void UserProfilePanel::ReloadInfoAvatar() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const int current = player ? player->idCrAvatar : 0;
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    const std::string* sprite = sprites ? sprites->GetSpriteAvatarByIndex(current) : nullptr;
    if (Image* avatar = crAvatar.Get()) avatar->sprite = sprite ? *sprite : std::string();
    // The position in the list is the avatar id, so the order in which EnsureItems added the items
    // must not change. Every item is set again, which also removes the mark from the avatar used
    // before.
    for (int i = 0; i < static_cast<int>(listAvatar.size()); ++i) {
        if (ProfileAvatarItem* item = listAvatar[static_cast<size_t>(i)].Get()) item->SetInfo(i, i == current);
    }
}

void UserProfilePanel::ReloadInfoBonus() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    const BonusStatCalculator* bonus = services ? services->BonusStatCalculator.get() : nullptr;
    if (!bonus) return;
    size_t i = 0;
    for (const auto& [stat, total] : bonus->bonusStatMultipliers) {
        // Rows and stats are paired by the order of iteration, not by stat, and stats beyond the
        // last row are not shown.
        if (i >= listInfoBonus.size()) break;
        // The position advances before the checks, so a null row or a None entry still uses up its
        // place and the later stats keep their rows.
        ProfileInfoBonusItem* item = listInfoBonus[i++].Get();
        if (!item) continue;
        if (stat == BonusStatsType::None) {
            item->gameObject()->SetActive(false);
            continue;
        }
        // The row may have been hidden for a None entry by an earlier refresh.
        item->gameObject()->SetActive(true);
        item->SetInfo(GameExtension::ToName(stat, true), BonusValueText(stat, total.Value));
    }
}

void UserProfilePanel::OpenTabAvatar() {
    if (GameObject* g = groupAvatar.Get()) g->SetActive(true);
    if (GameObject* m = btnAvatarSelected.Get()) m->SetActive(true);
    if (GameObject* g = groupBonus.Get()) g->SetActive(false);
    if (GameObject* m = btnInfoSelected.Get()) m->SetActive(false);
}

void UserProfilePanel::OpenTabBonus() {
    if (GameObject* g = groupBonus.Get()) g->SetActive(true);
    if (GameObject* m = btnInfoSelected.Get()) m->SetActive(true);
    if (GameObject* g = groupAvatar.Get()) g->SetActive(false);
    if (GameObject* m = btnAvatarSelected.Get()) m->SetActive(false);
}

void UserProfilePanel::ShowAndHideUserNameRule(bool isShow) {
    if (GameObject* rule = ruleUserName.Get()) rule->SetActive(isShow);
    // The OK button appears and disappears with the rule text, so it can be pressed only during an
    // edit.
    if (Button* ok = btnOkOnUserNameEdit.Get()) ok->gameObject()->SetActive(isShow);
}

void UserProfilePanel::EditUserNameClick() {
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player) return;
    if (player->hasFreeEditUserName) {
        EditStep();
        return;
    }
    // The video ends later, so the callback looks the profile up again and holds the panel by Ref.
    // The rename is granted even when the panel is gone by then; only the edit step is skipped.
    Ref<UserProfilePanel> self(this);
    AdRequests::ShowRewardedVideo(
        [self] {
            // This comes before EditStep, which reads the flag for the button's icon. The flag
            // also stays set until a new name is accepted, so a cancelled edit does not cost
            // another video.
            if (PlayerProfile* p = GameManager::Profile<PlayerProfile>()) p->hasFreeEditUserName = true;
            AdRequests::TrackRewardComplete(RENAME_REWARD);
            if (self) self->EditStep();
        },
        {}, RENAME_REWARD);
}

void UserProfilePanel::EditStep() {
    // After a video the button still shows the advertisement icon, so the icons are refreshed
    // before the input opens.
    RefreshRenameMarks();
    ShowAndHideUserNameRule(true);
    if (UserNameInput* input = crInputUserName.Get()) {
        input->Clear();
        input->Focus();
    }
}

void UserProfilePanel::OnEditUserName() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const UserNameInput* input = crInputUserName.Get();
    if (!player || !input) return;
    // Only the label changes while typing; the profile keeps the old name, which also returns to
    // the label when the field is empty.
    if (Text* t = crUserName.Get()) t->SetText(input->text().empty() ? player->crUserName : input->text());
}

void UserProfilePanel::OnChangeUserName() {
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    UserNameInput* input = crInputUserName.Get();
    if (!player || !input) return;
    const std::string typed = input->text();
    // The free rename is checked again here, because this runs at the end of any edit of the
    // input, however it was started.
    if (IsAcceptableName(typed, player->crUserName) && player->hasFreeEditUserName) {
        player->SetUserName(typed);
        const ShopProfile* shop = GameManager::Profile<ShopProfile>();
        // The rename is used up now, except for owners of the no-advertising product, who keep it
        // free. This is set before Save so that it is part of what is saved.
        player->hasFreeEditUserName = shop && shop->isNoAds;
        player->shouldShowRenameNotiFirstTime = false;
        if (GameObject* noti = thisRenameNoti.Get()) noti->SetActive(false);
        player->Save();
    }
    RefreshRenameMarks();
    // After a refused name this line replaces the preview with the stored name; the free rename is
    // kept for another try.
    if (Text* t = crUserName.Get()) t->SetText(player->crUserName);
}

void UserProfilePanel::OkWhenEditUserNameClick() {
    // EndEdit reaches OnChangeUserName through the listener added in Awake, so the name is settled
    // before the rule and the button are hidden. If the input has already lost focus, the name was
    // handled then and this does nothing more.
    if (UserNameInput* input = crInputUserName.Get()) input->EndEdit();
    ShowAndHideUserNameRule(false);
}

}  // namespace rh
