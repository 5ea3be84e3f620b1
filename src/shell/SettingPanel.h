#pragma once
// The settings pop-up: the music, sound and vibration switches, the language chooser, inviting friends, rating the
// game, the feedback mail, the privacy policy and restoring purchases.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class Button;
class GameObject;
class Image;
class LanguageChangeEvent;
class LanguagePanel;
class Text;

class SettingPanel : public BaseUI {
public:
    static constexpr const char* FEEDBACK_SUBJECT = "Feedback for Ravelhorn version ";
    static constexpr const char* USER_CLASS_FORMAT = "User Class: {0}";
    static constexpr int INVITE_NOTICE_SHARE_LIMIT = 15;

    Ref<Image> musicBgImg;
    Ref<Image> soundBgImg;
    Ref<Text> musicTxt;
    Ref<Text> soundTxt;
    Ref<Image> vibrationBgImg;
    Ref<Text> vibrationTxt;
    std::string onSprite;
    std::string offSprite;
    std::string policyUrl;
    Ref<Button> buttonRestorePurchase;
    Ref<Button> buttonInviteFriend;
    Ref<GameObject> imageIconNotifyInviteFriend;
    Ref<Text> userClassTxt;
    Ref<LanguagePanel> languagePanel;

    // The buttons (wired when the panel wakes).
    Ref<Button> musicButton;
    Ref<Button> soundButton;
    Ref<Button> vibrationButton;
    Ref<Button> languageButton;
    Ref<Button> rateButton;
    Ref<Button> contactButton;
    Ref<Button> policyButton;
    Ref<Button> closeButton;

    // Screens other features own; empty ones write what they would open to the log.
    static inline std::function<void()> showInviteFriend;
    static inline std::function<void()> showRateGame;

    void OnMusicChanged();
    void OnSoundToggleChanged();
    void OnVibrationChanged();
    void OnLanguage_Changed(LanguageChangeEvent& e);
    void SetButtonInviteFriendVisibility();
    void OnInviteFriend_Clicked();
    void OnLanguage_Clicked();
    void OnRateGame_Clicked();
    void OnPrivacyPolicyClick();
    void OnRestorePurchaseClick();
    void OnContactUs_Clicked();
    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

    // The feedback mail's body: three empty lines, then the device's model, type, system and identifier.
    static std::string FeedbackBody();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowSwitch(bool isOn, Image* image, Text* label);
    void RefreshSwitches();
};

}  // namespace rh
