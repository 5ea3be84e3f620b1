/*
 * Builds the offer pop-ups on one canvas and hands out closures that open them. BuildOfferScreens
 * makes the panels, fills their purchase rows from the catalogue, then stores the openers in the
 * global screen hooks and the two side columns. Package offers close through a virtual
 * CloseThisPanel, where some first clear a profile flag that asks for the offer. The membership
 * pop-up instead redraws from the offer manager when it opens, when a membership or midnight event
 * arrives, and when its time runs out. Panel fields are assigned before the root is activated,
 * because Awake reads them.
 */
#include "liveops/shop/OfferPanels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PurchaseStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/time/QX_DateTime.h"
#include "framework/time/TimeUtils.h"
#include "liveops/IapOfferManager.h"
#include "liveops/ShopData.h"
#include "liveops/ShopEvents.h"
#include "liveops/shop/MembershipSubscriptionData.h"
#include "liveops/shop/PurchaseRows.h"
#include "liveops/shop/ShopPageRows.h"
#include "minigames/ZombieCaptureProfile.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/ShopSummonProfile.h"
#include "shell/GameManager.h"
#include "shell/LeftPanel.h"
#include "shell/PlayerProfile.h"
#include "shell/PopupBuilder.h"
#include "shell/RightPanel.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

// Gives null when there is no service manager or it holds no offer manager, so callers test the
// result before use.
IapOfferManager* Offers() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->IapOfferManager.get() : nullptr;
}

void Shown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

// Only the first {0} is replaced: "Gain {0} gems" with 50 becomes "Gain 50 gems". A text without
// the mark comes back unchanged.
std::string ReplaceNumber(std::string text, int number) {
    const std::string mark = "{0}";
    if (const size_t at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), std::to_string(number));
    return text;
}

}  // namespace

// ---- category offers ----

void TempleteOfferPackagePanel::Awake() {
    BaseUI::Awake();
    if (Button* b = closeBtn.Get()) {
        // The listener holds a Ref and tests it, so a click that comes after the panel is gone
        // does nothing. The call is virtual, so the button also runs an offer's own closing step.
        Ref<TempleteOfferPackagePanel> self(this);
        b->onClick.AddListener([self] {
            if (self) self->CloseThisPanel();
        });
    }
}

// Needs thisPackageCategory and packageItems.parent set first: the category picks the rows and the
// parent is what gets stacked.
void TempleteOfferPackagePanel::BuildRows() {
    packageItems.Build(thisPackageCategory);
    if (RectTransform* parent = packageItems.parent.Get()) StackRows(parent);
}

void TempleteOfferPackagePanel::ShowThisPanel() {
    Show();
}

void TempleteOfferPackagePanel::CloseThisPanel() {
    Hide();
}

void TempleteOfferPackagePanel::UpdateTimeEventAbleRemaining(int days, int hours) {
    Text* text = eventTimeRemainingTxt.Get();
    if (!text) return;
    const std::string shown = "Time left: " + std::to_string(days) + "d " + std::to_string(hours) + "h";
    text->SetText(shown);
    // The whole text is compared, so this literal must keep the wording built above. With 0 and 5
    // the line stays in view; with 0 and 0 it hides.
    text->gameObject()->SetActive(shown != "Time left: 0d 0h");
}

void SinglePackageOfferPanel::BuildRows() {
    // The base builds a row for the whole category first; the loop below then hides what does not
    // belong to this offer.
    TempleteOfferPackagePanel::BuildRows();
    // Only the offer's own package stays in view, in the first place.
    bool found = false;
    for (const auto& row : packageItems.items) {
        if (!row) continue;
        // hasData is tested first, so a row that was never filled cannot match on a leftover
        // package id.
        const bool mine = row->hasData && row->data.PackageId == packageId;
        row->gameObject()->SetActive(mine);
        found = found || mine;
    }
    if (!found) Log::Errorf("Offer {}: the catalogue has no package {}", gameObject()->name(), packageId);
    // Stacked a second time because the base did it while the other packages' rows were still
    // showing.
    if (RectTransform* parent = packageItems.parent.Get()) StackRows(parent);
}

// Clears the profile's request before hiding, so the offer no longer counts as wanted once the
// player has closed it. Without a profile the panel still hides. The zombie capture, pet and
// weapon offers follow the same pattern with their own profiles.
void OfferNoADSPanel::CloseThisPanel() {
    if (PlayerProfile* player = GameManager::Profile<PlayerProfile>()) player->requireShowOfferNoAds = false;
    Hide();
}

void OfferZombieCapturePanel::CloseThisPanel() {
    if (auto* capture = GameManager::Profile<ZombieCaptureProfile>()) capture->requireShowOfferZCPackage = false;
    Hide();
}

void ClosingPackageOfferPanel::OnInAnimationStart() {
    // Old listeners are dropped before adding, so showing the panel twice without a hide between
    // still leaves one OnIap registration. From here until the out animation starts, the panel
    // hears purchases.
    EventManager::Instance().RemoveAllListeners(this);
    EventManager::Instance().AddListener(this, &ClosingPackageOfferPanel::OnIap);
}

void ClosingPackageOfferPanel::OnOutAnimationStart() {
    EventManager::Instance().RemoveAllListeners(this);
}

// Covers a panel destroyed while still on screen, when the out animation never ran and the bus
// would keep a listener to a dead object.
void ClosingPackageOfferPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void ClosingPackageOfferPanel::OnIap(IAPEvent& e) {
    // Failed purchases and other packages leave the pop-up open. The close is virtual, so a
    // purchase clears the same profile flag as the close button does.
    if (e.purchaseStatus == IAPOperationStatus::Success && e.packageId == packageId) CloseThisPanel();
}

void OfferPetPakagePanel::CloseThisPanel() {
    if (auto* summons = GameManager::Profile<ShopSummonProfile>()) summons->requireShowOfferIAP = false;
    Hide();
}

void OfferWeaponPackagePanel::CloseThisPanel() {
    if (auto* summons = GameManager::Profile<ShopSummonWeaponProfile>()) summons->requireShowOfferIAP = false;
    Hide();
}

// ---- membership ----

std::string OfferMembershipSubscriptionPanel::RemainingText(int64_t seconds) {
    return "Time remaining: <color=#FE4547>" + TimeUtils::FormatTime(seconds) + "</color>";
}

void OfferMembershipSubscriptionPanel::Awake() {
    BaseUI::Awake();
    Ref<OfferMembershipSubscriptionPanel> self(this);
    if (Button* b = buttonClaimAllReward.Get())
        b->onClick.AddListener([self] {
            if (self) self->ClaimAllReward();
        });
    if (Button* b = closeBtn.Get())
        b->onClick.AddListener([self] {
            if (self) self->CloseThisPanel();
        });
    // These listeners stay from Awake to OnDestroy, so the panel follows membership changes and
    // midnight even while hidden.
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &OfferMembershipSubscriptionPanel::OnMembershipChanged);
    bus.AddListener(this, &OfferMembershipSubscriptionPanel::OnMidnight);
    Fill();
}

void OfferMembershipSubscriptionPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

// Redraws the benefit lines and the purchase row from current data. It does not touch which
// buttons show, so callers that react to a changed membership follow it with RefreshButtons.
void OfferMembershipSubscriptionPanel::Fill() {
    const IapOfferManager* offers = Offers();
    const bool claimable = offers && offers->CanClaimMembershipReward();
    Shown(notiClaimAllReward, claimable);
    if (const MembershipSubscriptionData* sheet = GameManager::Data<MembershipSubscriptionData>()) {
        const auto groups = sheet->Groups();
        // Line g shows group g. The lines were made from the same sheet's groups, and the double
        // bound keeps the loop inside both lists should their sizes differ.
        for (size_t g = 0; g < groups.size() && g < membershipRewardItems.size(); ++g) {
            MembershipPackageRewardItem* item = membershipRewardItems[g].Get();
            if (!item) continue;
            std::string description;
            for (const RawMembershipSubscription* row : groups[g]) {
                // Each row of the group adds one line to the description; the break goes between
                // rows, so a single row has none.
                if (!description.empty()) description += "\n";
                description += ReplaceNumber(Localization::Get(row->BonusDescription), row->BonusQuantity);
            }
            // A group has at least one row by the way Groups builds it, so front is valid. The
            // title, icon and shown quantity come from this first row alone, while the description
            // covers the whole group.
            const RawMembershipSubscription& first = *groups[g].front();
            item->SetInfo(Localization::Get(first.BonusTitle), description, claimable);
            item->SetInfo(RewardItemData{first.BonusType, first.BonusQuantity, {}, first.RewardIcon});
        }
    } else {
        Log::Error("Membership pop-up: no membership sheet");
    }
    if (BasePurchasePackageItem* row = packageItem.Get()) {
        const ShopData* shop = GameManager::Data<ShopData>();
        if (const ShopPackageData* package = shop ? shop->GetPackageById(packageId) : nullptr) row->SetInfo(*package);
    }
}

// Switches between two views: a member sees the time left and the claim button, others see the
// purchase row. Without an offer manager the player is treated as not a member.
void OfferMembershipSubscriptionPanel::RefreshButtons() {
    const IapOfferManager* offers = Offers();
    const bool member = offers && offers->IsMember();
    if (Text* t = textTimeRemaining.Get()) t->gameObject()->SetActive(member);
    if (Button* b = buttonClaimAllReward.Get()) {
        b->gameObject()->SetActive(member);
        // The member test comes first and also guards the pointer, since member is true only when
        // offers is not null.
        b->SetInteractable(member && offers->CanClaimMembershipReward());
    }
    Shown(buttonPurchase, !member);
    if (BasePurchasePackageItem* row = packageItem.Get()) row->RefreshInfo();
    // No real count is negative here, so the next Update is sure to write the text again, even if
    // the seconds have not changed.
    shownSeconds_ = -1;
}

void OfferMembershipSubscriptionPanel::Update() {
    Text* text = textTimeRemaining.Get();
    const IapOfferManager* offers = Offers();
    // An inactive text means the player is not shown as a member, so there is nothing to count
    // down.
    if (!text || !offers || !text->gameObject()->activeSelf()) return;
    // The count waits for the store, which confirms what the player owns.
    if (!PurchaseStore::Service().IsInitialized()) return;
    // The cast drops any fraction of a second, so a rest of 0.9 becomes 0 and counts as run out.
    const int64_t left = static_cast<int64_t>(offers->MembershipEndDate().SecondsSince(QX_DateTime::Now()));
    if (left <= 0) {
        // Run out while on screen: the offer to buy again replaces the member view.
        Fill();
        // If the player is no longer a member, this hides the text, and later frames stop at the
        // early return above instead of redrawing each time.
        RefreshButtons();
        return;
    }
    // The text is set only when the whole second changes, not on each frame.
    if (left != shownSeconds_) {
        shownSeconds_ = left;
        text->SetText(RemainingText(left));
    }
}

// Refreshes at every opening, since the claim state may have moved on while the panel was hidden.
void OfferMembershipSubscriptionPanel::OnInAnimationStart() {
    Fill();
    RefreshButtons();
}

void OfferMembershipSubscriptionPanel::ClaimAllReward() {
    IapOfferManager* offers = Offers();
    // Only a refused claim redraws here, which brings the button back in line with what the
    // manager allows. A change of membership is redrawn by OnMembershipChanged.
    if (!offers || !offers->ClaimMembershipRewards(true)) {
        Log::Warning("Membership: nothing to claim now");
        RefreshButtons();
    }
}

void OfferMembershipSubscriptionPanel::OnMembershipChanged(MembershipChangedEvent&) {
    Fill();
    RefreshButtons();
    // The left column's membership button depends on the same state, so it is updated together
    // with the pop-up when the main screen exists.
    if (UIMainManager* ui = UIMainManager::ExistingInstance())
        if (LeftPanel* left = ui->GetPanel<LeftPanel>()) left->SetButtonMembershipState();
}

void OfferMembershipSubscriptionPanel::OnMidnight(TodayMidnightEvent&) {
    Fill();
    RefreshButtons();
}

void OfferMembershipSubscriptionPanel::ShowThisPanel() {
    Show();
}

void OfferMembershipSubscriptionPanel::CloseThisPanel() {
    Hide();
}

// ---- builder ----

namespace {

using popup_ui::AddButton;
using popup_ui::AddImage;
using popup_ui::AddText;
using popup_ui::Node;

constexpr int OFFER_ORDER = 25;

// Gate for offers that the game opens by itself. When they are switched off, it logs which one was
// due and the caller opens nothing.
bool SelfOpening(const char* what) {
    if (IapOfferManager::selfOpeningOffers) return true;
    Log::Infof("The {} offer is due; self-opening offers are off", what);
    return false;
}
using namespace popup_ui::palette;

// The frame of an offer: window, title and close button; returns the window.
RectTransform* OfferFrame(RectTransform* root, std::string_view titleWord, Ref<Button>& closeBtn, float height) {
    RectTransform* window = Node("Window", root, {0.5f, 0.5f}, {1000, height});
    AddImage(window, WINDOW, true);
    AddText(window, "Title", {0.5f, 1}, {760, 100}, {0, -70}, titleWord, 54);
    closeBtn = AddButton(window, "CloseButton", {1, 1}, {110, 110}, {-70, -70}, GREY, {}, "X");
    return window;
}

// Shared by the package offers. An offer that is not a SinglePackageOfferPanel ignores packageId
// and shows its whole category.
template <class Panel>
Panel* BuildOffer(RectTransform* canvas, const std::string& name, std::string_view titleWord, ShopCategory category,
                  const std::string& packageId, GameObject* loading) {
    RectTransform* root = popup_ui::PopupRoot(name, canvas, OFFER_ORDER);
    auto* panel = root->gameObject()->AddComponent<Panel>();
    RectTransform* window = OfferFrame(root, titleWord, panel->closeBtn, 900);
    panel->thisPackageCategory = category;
    // Decided at compile time because only panels derived from SinglePackageOfferPanel have a
    // packageId member; a plain if would not compile for the others.
    if constexpr (std::is_base_of_v<SinglePackageOfferPanel, Panel>) {
        panel->packageId = packageId;
        // A single package is looked for on the page the catalogue lists it on.
        const ShopData* shop = GameManager::Data<ShopData>();
        // The catalogue's category wins over the one passed in, because BuildRows lists one
        // category only and would miss a package filed under another. If the package is unknown,
        // the passed category stays.
        if (const ShopPackageData* package = shop ? shop->GetPackageById(packageId) : nullptr)
            panel->thisPackageCategory = package->Category;
    }
    panel->packageItems.parent = Node("Rows", window, {0.5f, 1}, {960, 600}, {0, -460});
    panel->packageItems.loading = loading;
    Text* time = AddText(window, "TimeLeft", {0.5f, 0}, {700, 60}, {0, 60}, {}, 36);
    time->gameObject()->SetActive(false);
    panel->eventTimeRemainingTxt = time;
    // Runs after the category, package id, parent and loading cover are set, since the rows are
    // built from them.
    panel->BuildRows();
    root->gameObject()->SetActive(true);
    return panel;
}

OfferMembershipSubscriptionPanel* BuildMembership(RectTransform* canvas, GameObject* loading) {
    RectTransform* root = popup_ui::PopupRoot("OfferMembershipSubscriptionPanel", canvas, OFFER_ORDER);
    auto* panel = root->gameObject()->AddComponent<OfferMembershipSubscriptionPanel>();
    RectTransform* window = OfferFrame(root, "Membership_Title", panel->closeBtn, 1500);
    const MembershipSubscriptionData* sheet = GameManager::Data<MembershipSubscriptionData>();
    const size_t groups = sheet ? sheet->Groups().size() : 0;
    // One line per group, in the order Fill later uses to match them by index. Without a sheet
    // there are no lines.
    for (size_t g = 0; g < groups; ++g) {
        RectTransform* line = Node("Reward" + std::to_string(g), window, {0.5f, 1}, {920, 190},
                                   {0, -240 - 205.0f * static_cast<float>(g)});
        AddImage(line, CARD);
        auto* item = line->gameObject()->AddComponent<MembershipPackageRewardItem>();
        item->icon = AddImage(Node("Icon", line, {0, 0.5f}, {100, 100}, {70, 10}), Color::white());
        item->rewardQuantityTxt = AddText(line, "Quantity", {0, 0}, {140, 44}, {70, 30}, {}, 30);
        item->textRewardTitle = AddText(line, "Title", {0.5f, 1}, {700, 60}, {60, -40}, {}, 40);
        item->textRewardDesc = AddText(line, "Description", {0.5f, 0}, {700, 110}, {60, 65}, {}, 32);
        Image* dot = AddImage(Node("Noti", line, {1, 1}, {36, 36}, {-20, -20}), Color(0.95f, 0.2f, 0.2f, 1));
        dot->gameObject()->SetActive(false);
        item->notifyClaimableReward = dot->gameObject();
        panel->membershipRewardItems.emplace_back(item);
    }
    RectTransform* bottom = Node("Bottom", window, {0.5f, 0}, {960, 260}, {0, 160});
    Text* time = AddText(bottom, "TimeRemaining", {0.5f, 1}, {900, 60}, {0, -30}, {}, 36);
    panel->textTimeRemaining = time;
    Button* claim = AddButton(bottom, "ClaimAllButton", {0.5f, 0}, {460, 120}, {0, 80}, GREEN, "Text_ClaimAll");
    panel->buttonClaimAllReward = claim;
    Image* dot = AddImage(Node("Noti", claim->GetComponent<RectTransform>(), {1, 1}, {36, 36}, {-10, -10}),
                          Color(0.95f, 0.2f, 0.2f, 1));
    panel->notiClaimAllReward = dot->gameObject();
    // Overlaps the claim button's area on purpose of the layout: RefreshButtons shows one or the
    // other, never both.
    RectTransform* buy = Node("Purchase", bottom, {0.5f, 0.5f}, {960, 160}, {0, 0});
    const ShopData* shop = GameManager::Data<ShopData>();
    if (const ShopPackageData* package = shop ? shop->GetPackageById(panel->packageId) : nullptr)
        panel->packageItem = BuildPackageRow(buy, *package, loading);
    panel->buttonPurchase = buy->gameObject();
    root->gameObject()->SetActive(true);
    return panel;
}

}  // namespace

void BuildOfferScreens(RectTransform* canvas, GameObject* loading) {
    Ref<OfferSantaPackPanel> santa(BuildOffer<OfferSantaPackPanel>(canvas, "OfferSantaPackPanel", "Offer_SantaTitle",
                                                                   ShopCategory::SpecialOffer, {}, loading));
    Ref<OfferNewYearPackPanel> newYear(BuildOffer<OfferNewYearPackPanel>(
        canvas, "OfferNewYearPackPanel", "Offer_NewYearTitle", ShopCategory::NewYearEvSpecialOffer, {}, loading));
    Ref<OfferBigBoyPackagePanel> bigBoy(BuildOffer<OfferBigBoyPackagePanel>(
        canvas, "OfferBigBoyPackagePanel", "Offer_BigBoyTitle", ShopCategory::BigBoyTrainOffer, {}, loading));
    Ref<OfferNoADSPanel> noAds(BuildOffer<OfferNoADSPanel>(canvas, "OfferNoADSPanel", "Offer_NoAdsTitle",
                                                           ShopCategory::Special, "RemoveAllAds", loading));
    Ref<OfferPetPakagePanel> pets(BuildOffer<OfferPetPakagePanel>(
        canvas, "OfferPetPakagePanel", "Offer_PetTitle", ShopCategory::Package, "LegendaryBotPackage", loading));
    Ref<OfferWeaponPackagePanel> weapons(BuildOffer<OfferWeaponPackagePanel>(canvas, "OfferWeaponPackagePanel",
                                                                             "Offer_WeaponTitle", ShopCategory::Package,
                                                                             "LegendaryWeaponPackage", loading));
    BuildOffer<OfferZombieCapturePanel>(canvas, "OfferZombieCapturePanel", "Offer_ZombieCaptureTitle",
                                        ShopCategory::Special, "ZombieCapturePackage", loading);
    Ref<OfferMembershipSubscriptionPanel> membership(BuildMembership(canvas, loading));

    // Captures the Refs by value, because the closure is copied into hooks that live on after this
    // function returns. An unknown id, or a panel that is gone, ends in the warning.
    const auto openTrainOffer = [santa, newYear, bigBoy](const std::string& packageId) {
        if (packageId == "SantaBadass" && santa) {
            santa->ShowThisPanel();
        } else if (packageId == "DragonTrain" && newYear) {
            newYear->ShowThisPanel();
        } else if (packageId == "BigBoy" && bigBoy) {
            bigBoy->ShowThisPanel();
        } else {
            Log::Warningf("No offer pop-up for train package \"{}\"", packageId);
        }
    };
    ScreenHooks::showOfferNoAds = [noAds] {
        // The panel is tested first, so the "offer is due" message is logged only when there is a
        // pop-up to open.
        if (noAds && SelfOpening("no-ads")) noAds->ShowThisPanel();
    };
    EquipmentScreenHooks::showPetPackageOffer = [pets] {
        if (pets && SelfOpening("legendary pet package")) pets->ShowThisPanel();
    };
    EquipmentScreenHooks::showWeaponPackageOffer = [weapons] {
        if (weapons && SelfOpening("legendary weapon package")) weapons->ShowThisPanel();
    };
    // Opened by the player from the train-head screens: not a self-opening offer.
    EquipmentScreenHooks::showTrainHeadOffer = [openTrainOffer](int trainHeadId) {
        // Translates the train head to its package id; an empty id means no package sells it.
        const std::string packageId = IapOfferManager::GetTrainHeadPackageId(trainHeadId);
        if (packageId.empty()) {
            Log::Warningf("No package sells train head {}", trainHeadId);
            return;
        }
        openTrainOffer(packageId);
    };
    // The side columns are looked up once, so they must already be under the canvas when this
    // function runs.
    if (auto* right = canvas->gameObject()->GetComponentInChildren<RightPanel>(true)) {
        right->showTrainIapOffer = openTrainOffer;
    } else {
        Log::Warning("Offer screens: no right column; its offer buttons open nothing");
    }
    if (auto* left = canvas->gameObject()->GetComponentInChildren<LeftPanel>(true)) {
        left->showMembership = [membership] {
            if (membership) membership->ShowThisPanel();
        };
    } else {
        Log::Warning("Offer screens: no left column; the membership button opens nothing");
    }
}

}  // namespace rh
