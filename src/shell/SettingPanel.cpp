/*
 * Connects the settings buttons to the sound manager, the language panel, the shop, the feedback
 * mail and the policy link. Awake wires the clicks; Start paints the switches, hides what is not
 * offered and listens for language changes until OnDestroy. Each switch flips its setting in the
 * sound manager and is redrawn from the value held there, so the panel keeps no copy of its own.
 */
#include "shell/SettingPanel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Localization.h"
#include "engine/platform/SocialService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "liveops/SharingManager.h"
#include "liveops/ShopManager.h"
#include "services/UserClassifyProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/LanguagePanel.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

namespace rh {

namespace {
constexpr const char* TEXT_ON = "Text_On";
constexpr const char* TEXT_OFF = "Text_Off";
}  // namespace

void SettingPanel::Awake() {
    BaseUI::Awake();
    // The handlers test this handle, so a click that comes after the panel is gone does nothing.
    Ref<SettingPanel> self(this);
    const auto wire = [&](Button* button, void (SettingPanel::*click)()) {
        if (button)
            button->onClick.AddListener([self, click] {
                if (self) (self.Get()->*click)();
            });
    };
    wire(musicButton.Get(), &SettingPanel::OnMusicChanged);
    wire(soundButton.Get(), &SettingPanel::OnSoundToggleChanged);
    wire(vibrationButton.Get(), &SettingPanel::OnVibrationChanged);
    wire(languageButton.Get(), &SettingPanel::OnLanguage_Clicked);
    wire(rateButton.Get(), &SettingPanel::OnRateGame_Clicked);
    wire(contactButton.Get(), &SettingPanel::OnContactUs_Clicked);
    wire(policyButton.Get(), &SettingPanel::OnPrivacyPolicyClick);
    wire(buttonRestorePurchase.Get(), &SettingPanel::OnRestorePurchaseClick);
    wire(buttonInviteFriend.Get(), &SettingPanel::OnInviteFriend_Clicked);
    wire(closeButton.Get(), &SettingPanel::Hide);
}

void SettingPanel::Start() {
    BaseUI::Start();
    RefreshSwitches();
    EventManager::Instance().AddListener(this, &SettingPanel::OnLanguage_Changed);
    // The store restores what the player owns at every start; the restore button stays hidden (its handler works
    // for a build that shows it).
    if (Button* b = buttonRestorePurchase.Get()) b->gameObject()->SetActive(false);
    if (Text* t = userClassTxt.Get()) t->gameObject()->SetActive(false);
    SetButtonInviteFriendVisibility();
}

void SettingPanel::OnDestroy() {
    EventManager::Instance().RemoveListener(this, &SettingPanel::OnLanguage_Changed);
}

// The label gets a word id rather than finished text, which leaves the wording to the
// localisation. Either part may be null and is then skipped.
void SettingPanel::ShowSwitch(bool isOn, Image* image, Text* label) {
    if (label) label->SetWordId(isOn ? TEXT_ON : TEXT_OFF);
    if (image) image->sprite = isOn ? onSprite : offSprite;
}

// Without a sound manager all three switches show off.
void SettingPanel::RefreshSwitches() {
    const SoundManager* sound = SoundManager::ExistingInstance();
    ShowSwitch(sound && sound->isMusicOn, musicBgImg.Get(), musicTxt.Get());
    ShowSwitch(sound && sound->isSoundOn, soundBgImg.Get(), soundTxt.Get());
    ShowSwitch(sound && sound->isVibrationOn, vibrationBgImg.Get(), vibrationTxt.Get());
}

void SettingPanel::OnMusicChanged() {
    SoundManager* sound = SoundManager::ExistingInstance();
    if (!sound) {
        Log::Error("SettingPanel: no sound manager; the music switch stays");
        return;
    }
    // The switch is redrawn from the manager, not from the wanted value, so it shows what was
    // really set.
    sound->SetMusicOn(!sound->isMusicOn);
    ShowSwitch(sound->isMusicOn, musicBgImg.Get(), musicTxt.Get());
}

void SettingPanel::OnSoundToggleChanged() {
    SoundManager* sound = SoundManager::ExistingInstance();
    if (!sound) {
        Log::Error("SettingPanel: no sound manager; the sound switch stays");
        return;
    }
    sound->SetSoundOn(!sound->isSoundOn);
    ShowSwitch(sound->isSoundOn, soundBgImg.Get(), soundTxt.Get());
}

void SettingPanel::OnVibrationChanged() {
    SoundManager* sound = SoundManager::ExistingInstance();
    if (!sound) {
        Log::Error("SettingPanel: no sound manager; the vibration switch stays");
        return;
    }
    sound->SetVibrationOn(!sound->isVibrationOn);
    ShowSwitch(sound->isVibrationOn, vibrationBgImg.Get(), vibrationTxt.Get());
}

// Sets the switch labels again, so that their words follow the new language.
void SettingPanel::OnLanguage_Changed(LanguageChangeEvent&) {
    RefreshSwitches();
}

// Without the config the button and its notice are both hidden.
void SettingPanel::SetButtonInviteFriendVisibility() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    const bool enabled = config && config->enableInviteFriendFunction;
    if (Button* b = buttonInviteFriend.Get()) b->gameObject()->SetActive(enabled);
    // No invitation has been shared yet in this build: the notice invites the player to.
    if (GameObject* notice = imageIconNotifyInviteFriend.Get()) notice->SetActive(enabled);
}

// The notice goes at the first tap, whether or not a screen opens. Nothing is stored, so a newly
// built panel shows it again while the function is enabled.
void SettingPanel::OnInviteFriend_Clicked() {
    if (GameObject* notice = imageIconNotifyInviteFriend.Get()) notice->SetActive(false);
    if (showInviteFriend) {
        showInviteFriend();
    } else {
        Log::Info("Settings: the invite-friend screen would open (not built yet)");
    }
}

// Works as a toggle: a tap while the language panel is visible closes it.
void SettingPanel::OnLanguage_Clicked() {
    LanguagePanel* panel = languagePanel.Get();
    if (!panel) return;
    if (panel->IsVisible()) {
        panel->Hide();
    } else {
        panel->Show();
    }
}

// Closes the language panel as soon as the settings begin to leave, so it does not stay open
// without them.
void SettingPanel::OnOutAnimationStart() {
    if (LanguagePanel* panel = languagePanel.Get(); panel && panel->IsVisible()) panel->Hide();
}

// The class is read each time the panel comes in, so a change since the last opening is picked up;
// no profile gives 0. The format is passed at run time, unchecked by the compiler, and one that
// does not fit an integer throws.
void SettingPanel::OnInAnimationStart() {
    const UserClassifyProfile* profile = GameManager::Profile<UserClassifyProfile>();
    if (Text* t = userClassTxt.Get())
        t->SetText(fmt::format(fmt::runtime(USER_CLASS_FORMAT), profile ? profile->classIndex : 0));
}

void SettingPanel::OnRateGame_Clicked() {
    if (showRateGame) {
        showRateGame();
    } else {
        Log::Info("Settings: the rating prompt would open (not built yet)");
    }
}

void SettingPanel::OnPrivacyPolicyClick() {
    if (policyUrl.empty()) {
        Log::Warning("Settings: no privacy-policy link is configured");
        return;
    }
    if (!policyUrl.starts_with("https://") && !policyUrl.starts_with("http://")) {
        Log::Warningf("Settings: the privacy-policy link is not a web link, not opened: '{}'", policyUrl);
        return;
    }
    SocialService::Service().OpenUrl(policyUrl);
}

// A missing shop is told to the player by tooltip as well as logged; with a shop, the rest is left
// to RestorePurchases.
void SettingPanel::OnRestorePurchaseClick() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (!services || !services->ShopManager) {
        Log::Error("Settings: there is no shop to restore purchases with");
        ScreenHooks::ShowTooltipWord("Tooltip_RestorePurchaseFailed");
        return;
    }
    services->ShopManager->RestorePurchases();
}

// The leading line breaks leave room above the device details for the player's own words.
std::string SettingPanel::FeedbackBody() {
    const DeviceInfo& device = DeviceInfo::Current();
    return fmt::format("\n\n\nDevice Model: {}\nDevice Type: {}\nOS: {}\nIDFV: {}", device.model, device.type,
                       device.operatingSystem, device.uniqueIdentifier);
}

void SettingPanel::OnContactUs_Clicked() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    if (!config || config->contactUsRecipients.empty()) {
        Log::Warning("Settings: no contact address is configured; no mail is composed");
        return;
    }
    // Only the first configured address is used; front() relies on the emptiness test above.
    const std::string& recipient = config->contactUsRecipients.front();
    // The version is appended directly, so a separator has to be part of FEEDBACK_SUBJECT.
    const std::string subject = FEEDBACK_SUBJECT + DeviceInfo::Current().appVersion;
    const std::string body = FeedbackBody();
    // The device identifier goes into the mail only, never into the log.
    const DeviceInfo& device = DeviceInfo::Current();
    // Written before the sharing manager is looked up, so this line alone does not prove that a
    // mail was composed.
    Log::Infof("Feedback mail: Device Model: {}, Device Type: {}, OS: {}", device.model, device.type,
               device.operatingSystem);
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (SharingManager* sharing = services ? services->SharingManager.get() : nullptr) {
        sharing->TryContactUs(recipient, subject, body);
    } else {
        Log::Error("Settings: no sharing manager; no mail is composed");
    }
}

}  // namespace rh
