/*
 * Builds a pop-up that offers a higher wagon limit and grants it once a rewarded video is
 * completed. Create lays out the nodes and wires the buttons, SetInfo fills in both numbers and
 * shows the pop-up, and OnAdsClicked starts the video. adPending_ links the two buttons: while a
 * video is pending, neither a second request nor the close button has an effect. The limit itself
 * lives in the player profile and changes only in the success callback.
 */
#include "battle/WagonLimitPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "services/TrackingManager.h"
#include "shell/AdRequests.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/LeftPanel.h"
#include "shell/PanelNodes.h"
#include "shell/PlayerProfile.h"

namespace rh {

WagonLimitPanel* WagonLimitPanel::Create(RectTransform* canvas, int sortingOrder) {
    UIPanel* element = PanelNodes::Popup("WagonLimitPanel", canvas, sortingOrder);
    RectTransform* root = element->rectTransform();
    auto* ui = root->gameObject()->AddComponent<WagonLimitPanel>();
    ui->uiPanel = element;

    Image* frame = PanelNodes::Picture("Frame", root, {0.5f, 0.5f}, {860, 760}, {}, Color(0.12f, 0.15f, 0.25f, 1));
    RectTransform* f = frame->rectTransform();
    PanelNodes::Label("Title", f, {0.5f, 1}, {800, 120}, {0, -30}, 70, {}, "Text_WagonLimit");
    ui->currentLimitTxt = PanelNodes::Label("CurrentLimit", f, {0.5f, 0.5f}, {300, 140}, {-200, 60}, 90);
    PanelNodes::Label("Arrow", f, {0.5f, 0.5f}, {100, 140}, {0, 60}, 90, ">");
    ui->nextLimitTxt = PanelNodes::Label("NextLimit", f, {0.5f, 0.5f}, {300, 140}, {200, 60}, 90);
    ui->adsButton = PanelNodes::MakeButton("AdsButton", f, {0.5f, 0}, {480, 150}, {0, 60}, Color(0.95f, 0.65f, 0.1f, 1),
                                           "Btn_WatchAds");
    ui->closeButton =
        PanelNodes::MakeButton("CloseButton", f, {1, 1}, {110, 110}, {-20, -20}, Color(0.6f, 0.2f, 0.2f, 1), {});
    ui->closeButton->gameObject()->GetComponentInChildren<Text>()->SetText("X");
    // The handlers hold a Ref and test it, so a click or callback arriving after the panel is
    // destroyed does nothing.
    Ref<WagonLimitPanel> self(ui);
    ui->adsButton->onClick.AddListener([self] {
        if (self) self->OnAdsClicked();
    });
    ui->closeButton->onClick.AddListener([self] {
        if (self && !self->adPending_) self->Hide();
    });
    return ui;
}

void WagonLimitPanel::SetInfo() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    const int current = player ? player->maxWagonCount : 0;
    // Without a config the step is 0 and both labels show the same number; with a limit of 4 and a
    // step of 2 they show 4 and 6.
    const int add = config ? config->addWagonPerBuy : 0;
    if (Text* t = currentLimitTxt.Get()) t->SetText(std::to_string(current));
    if (Text* t = nextLimitTxt.Get()) t->SetText(std::to_string(current + add));
    Show();
}

void WagonLimitPanel::OnAdsClicked() {
    // One advertisement at a time: each watched one raises the limit once.
    if (adPending_ || !IsVisible()) return;
    // Set before the request, so a callback that runs at once can still clear it.
    adPending_ = true;
    Ref<WagonLimitPanel> self(this);
    AdRequests::ShowRewardedVideo(
        [self] {
            if (!self) return;
            // Cleared before the profile and config are checked, so an early return there leaves
            // the buttons working.
            self->adPending_ = false;
            PlayerProfile* player = GameManager::Profile<PlayerProfile>();
            const GameConfig* config = GameManager::Data<GameConfig>();
            if (!player || !config) return;
            player->AddWagonLimit(config->addWagonPerBuy);
            // The left panel is given the new count and limit here, after AddWagonLimit, so that
            // it shows the raised value.
            if (LeftPanel* left = SceneManager::FindObjectOfType<LeftPanel>(true))
                left->SetWagonInfo(static_cast<int>(player->wagons.size()), player->maxWagonCount);
            self->Hide();
            AdRequests::TrackRewardComplete(AD_POSITION);
            TrackingManager::TrackUserProperty("wagon_max", std::to_string(player->maxWagonCount));
        },
        [self] {
            // No limit is granted on this path; the pop-up stays open and the video can be
            // requested again.
            if (self) self->adPending_ = false;
        },
        AD_POSITION);
}

}  // namespace rh
