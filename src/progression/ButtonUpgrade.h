#pragma once
// One upgrade button of the main screen: the price and the bonus it buys, with two offer rows above it, the
// advertisement buy (when the gold is short, a few times a day) and the milestone level-up (for an
// advertisement). A gold change refreshes only the affordability; a buy or a level-up refreshes it in full.
//
// Advertisement variants: GameConfig.adsUpgradeType picks one of the authored advertisement buttons. With
// variant 0 the main button itself plays the advertisement while the gold is short.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "progression/UpgradeType.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class Button;
class GameObject;
class GoldChangedEvent;
class Text;
class UpgradeManager;
class UpgradeTrainPanel;

class ButtonUpgrade : public Component {
public:
    static constexpr const char* VALUE_ARROW = "<sprite=3>";
    static constexpr const char* NEW_VALUE_COLOR = "#12FF00";
    static constexpr const char* ADS_BUY_PLACEMENT = "buy_upgrade_replace_gold";
    static constexpr const char* LEVEL_UP_PLACEMENT = "upgrade_level_up";
    static constexpr const char* MERGE_WORD = "Text_Merge";
    static constexpr const char* WAGON_WORD = "Text_Wagon";
    // A price above this is shown in the short form.
    static constexpr int PLAIN_PRICE_MAX = 9999;

    // Authored.
    UpgradeType upgradeType = UpgradeType::None;
    UpgradeTrainPanel* panel = nullptr;
    Text* textUpgradePrice = nullptr;
    Text* textUpgradeValue = nullptr;
    Text* upgradeCountTxt = nullptr;  // kept hidden
    Text* levelUpUpgradeText = nullptr;
    GameObject* groupOfferLevelUpUpgrade = nullptr;
    GameObject* groupOfferAdsUpgrade = nullptr;
    std::vector<GameObject*> buyAdsButOptions;
    std::vector<Text*> adsCountOptions;

    // Run time.
    GameObject* buyAdsBut = nullptr;
    Text* adsCountTxt = nullptr;
    std::optional<RawUpgradeBonus> levelUpData;
    bool canUpgradeByAds = false;
    bool isLevelWagonUp = false;

    // Press handlers.
    void OnThisUpgradeClicked();
    void OnUpgradeByAdsClicked();
    void OnLevelUpUpgradeClicked();

    // The full refresh: price, value, advertisement offer, level-up offer and the panel's height.
    void SetInfo();
    void SetLevelUpInfo();
    void LevelUp();
    void FinishUpgrade(bool upgradeByAds);
    void CheckTutorialStep();
    // Offer rows shown: 0 to 2.
    int GetExtraButtonShownCount() const;
    void SetupAbTest();

    // The shortest text of a float ("2", "2.5").
    static std::string ShortFloatText(float value);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    UpgradeManager* Manager() const;
    void OnGoldChanged(GoldChangedEvent& e);
    void RefreshGoldState();
    void OnLanguageChanged();
    void PlaceOfferRows();
    // Shows a refused buy's reason.
    static void ShowMessage(const std::string& message);

    long long languageRevision_ = -1;
};

}  // namespace rh
