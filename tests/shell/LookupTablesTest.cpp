// The sprite collection's guarded, wrapping and direct lookups, the fonts per language, the equipment slot
// unlocks, and the reading of their JSON files.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "shell/ItemTables.h"

namespace rh {
namespace {

// Turns a null picture into "(none)", so a failed lookup shows up as a readable mismatch instead
// of a null dereference, and a table of expected names can hold a missing picture too.
std::string NameOr(const std::string* picture) {
    return picture ? *picture : "(none)";
}

// Puts the index into the name, so the text that comes back tells which entry was read:
// Numbered("item", 3) gives item0, item1 and item2. A count of 0 gives an empty list.
SpriteCollection::Pictures Numbered(const std::string& prefix, int count) {
    SpriteCollection::Pictures list;
    for (int i = 0; i < count; ++i)
        list.push_back(prefix + std::to_string(i));
    return list;
}

TEST(SpriteCollectionTest, GuardedLookupsLogTheIdAndGiveNoPicture) {
    SpriteCollection sprites;
    sprites.spritesItemsIcon = Numbered("item", 3);
    sprites.spritesItemBorder = Numbered("border", 5);
    sprites.spritesPetIcon = Numbered("pet", 2);
    sprites.spritesWeaponIcon = Numbered("weapon", 2);
    LogCapture log;
    EXPECT_EQ(NameOr(sprites.GetItemRewardIconSprite(2)), "item2");
    // The typed lookups end in the same lists: Diamond reads entry 1, and Legendary reads entry 4,
    // the last of the five borders.
    EXPECT_EQ(NameOr(sprites.GetItemRewardIconSprite(ItemType::Diamond)), "item1");
    EXPECT_EQ(NameOr(sprites.GetItemBorderSprite(ItemTier::Legendary)), "border4");
    EXPECT_EQ(log.Entries().size(), 0u);

    EXPECT_EQ(sprites.GetItemRewardIconSprite(-1), nullptr);
    EXPECT_EQ(sprites.GetItemRewardIconSprite(3), nullptr);
    EXPECT_EQ(sprites.GetItemBorderSprite(5), nullptr);
    EXPECT_EQ(sprites.GetPetIconSprite(7), nullptr);
    EXPECT_EQ(sprites.GetWeaponIconSprite(-2), nullptr);
    EXPECT_EQ(sprites.GetLevelUpBonusIconSprite(0), nullptr);
    // Id 1 would be found among the five item borders, so the null shows that this lookup reads a
    // list of its own, which is empty here. Its message has the same wording as the item border's.
    EXPECT_EQ(sprites.GetItemShopChristmasEventMainBorder(1), nullptr);
    EXPECT_EQ(sprites.GetItemLuckyRollChristmasEventItemSprite(4), nullptr);
    std::vector<std::string> messages;
    for (const LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.level, LogLevel::Error);
        messages.push_back(e.message);
    }
    // Comparing the whole list checks the order as well, and that each failed lookup logs exactly
    // one message.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Can't find item reward icon with id = -1",
                            "Can't find item reward icon with id = 3",
                            "Can't find item border with id = 5",
                            "Can't find pet icon with id = 7",
                            "Can't find weapon icon with id = -2",
                            "Can't find level up bonus icon with id = 0",
                            "Can't find item border with id = 1",
                            "Can't find item reward icon with id = 4",
                        }));
}

TEST(SpriteCollectionTest, RankingsCountFromOneAndTheLastIconServesTheRest) {
    SpriteCollection sprites;
    sprites.spritesRankingIconNonHighlight = Numbered("plain", 3);
    sprites.spritesRankingIconWithHighlight = Numbered("lit", 3);
    // Ranking r reads entry r - 1, held at the last one: with three icons, ranking 3 reads entry
    // 2, and so do 4 and 50.
    const std::vector<std::pair<int, std::string>> cases = {{1, "0"}, {2, "1"}, {3, "2"}, {4, "2"}, {50, "2"}};
    for (const auto& [ranking, entry] : cases) {
        EXPECT_EQ(NameOr(sprites.GetSpiteRankingIconNonHighlight(ranking)), "plain" + entry) << ranking;
        EXPECT_EQ(NameOr(sprites.GetSpiteRankingIconWithHighlight(ranking)), "lit" + entry) << ranking;
    }
    LogCapture log;
    // Only the upper end is held. A ranking below 1 has no entry, so it gives null and logs one
    // error per call.
    EXPECT_EQ(sprites.GetSpiteRankingIconNonHighlight(0), nullptr);
    EXPECT_EQ(sprites.GetSpiteRankingIconWithHighlight(-3), nullptr);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 2);
}

TEST(SpriteCollectionTest, WrappingLookupsTakeTheIndexModuloTheLengthAndNeverGoNegative) {
    SpriteCollection sprites;
    sprites.spriteAllAvatar = Numbered("all", 8);
    sprites.spriteAvatars = Numbered("bot", 5);
    sprites.extraModeKeyIcons = Numbered("key", 3);
    // Eight avatars: 10 leaves 2, and -1 counts back from the end to 7.
    EXPECT_EQ(NameOr(sprites.GetSpriteAvatarByIndex(10)), "all2");
    EXPECT_EQ(NameOr(sprites.GetSpriteAvatarByIndex(-1)), "all7");
    EXPECT_EQ(sprites.GetSpriteAvatarCount(), 8);
    // The flag picks the list, and the length of that list sets the wrap: 12 over the eight of
    // spriteAllAvatar gives 4, 12 over the five of spriteAvatars gives 2.
    EXPECT_EQ(NameOr(sprites.GetPlayerSpriteByID(12, true)), "all4");
    EXPECT_EQ(NameOr(sprites.GetPlayerSpriteByID(12, false)), "bot2");
    EXPECT_EQ(NameOr(sprites.GetExtraModeKey(GameMode::Expedition)), "key0");
    EXPECT_EQ(NameOr(sprites.GetExtraModeKey(GameMode::RescueCitizen)), "key2");

    // An empty list needs its own check before the modulo, because a remainder by zero is
    // undefined in C++. It gives null and an error that names the list.
    sprites.spriteAvatars.clear();
    LogCapture log;
    EXPECT_EQ(sprites.GetPlayerSpriteByID(3, false), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SpriteCollection.spriteAvatars is empty"));
}

TEST(SpriteCollectionTest, DirectLookupsReadTheirEntryAndLogAnIndexOutsideTheList) {
    SpriteCollection sprites;
    sprites.startsIcon = {"star_empty", "star_filled"};
    sprites.iconDirections = {"straight", "turn", "u_turn"};
    sprites.trainHeadIcons = Numbered("head", 3);
    sprites.chipIcons = {"", "red", "yellow"};
    sprites.waveDots = {"previous", "current", "next"};
    sprites.smallIconCoreTrain = {"small"};
    sprites.bigIconCoreTrain = {"big"};
    sprites.currencyIcons = {"gem", "iap"};
    // One colour only, so the first tier has an entry and the later ones run off the end.
    sprites.itemTierColors = {Color(0.5f, 0.5f, 0.5f, 1)};

    EXPECT_EQ(NameOr(sprites.GetIconStart(true)), "star_filled");
    EXPECT_EQ(NameOr(sprites.GetIconStart(false)), "star_empty");
    // Left and right share one picture, as do the two U-turns. The value 9 is no enumerator and
    // must give no picture rather than one of the three.
    const std::vector<std::pair<TE_TurningDirection, std::string>> directions = {
        {TE_TurningDirection::Straight, "straight"}, {TE_TurningDirection::Left, "turn"},
        {TE_TurningDirection::Right, "turn"},        {TE_TurningDirection::UTurnLeft, "u_turn"},
        {TE_TurningDirection::UTurnRight, "u_turn"}, {static_cast<TE_TurningDirection>(9), "(none)"},
    };
    for (const auto& [direction, picture] : directions)
        EXPECT_EQ(NameOr(sprites.GetIconDirection(direction)), picture) << static_cast<int>(direction);
    // Train heads count from 1, so head 1 reads entry 0. That is why the messages expected below
    // for heads 0 and 4 name entries -1 and 3: they give the list index, not the argument.
    EXPECT_EQ(NameOr(sprites.GetTrainHeadIcon(1)), "head0");
    EXPECT_EQ(NameOr(sprites.GetTrainHeadIcon(3)), "head2");
    EXPECT_EQ(NameOr(sprites.GetWaveDotImage(WaveDotState::Next)), "next");
    EXPECT_EQ(NameOr(sprites.GetIconTrainCoreSprite(0, true)), "small");
    EXPECT_EQ(NameOr(sprites.GetIconTrainCoreSprite(0, false)), "big");
    EXPECT_EQ(NameOr(sprites.GetCurrencyIconSprite(PriceCurrencyType::Iap)), "iap");

    // Created after the lookups above, so that nothing they log, such as for direction 9, can
    // disturb the count of 0 below.
    LogCapture log;
    EXPECT_EQ(sprites.GetChipIcon(ChipType::None), nullptr);  // authored as no picture: no message
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_EQ(sprites.GetTrainHeadIcon(0), nullptr);
    EXPECT_EQ(sprites.GetTrainHeadIcon(4), nullptr);
    EXPECT_EQ(sprites.GetCurrencyIconSprite(PriceCurrencyType::IngameFreeOffer), nullptr);
    EXPECT_EQ(sprites.GetIconPremium(0), nullptr);
    EXPECT_EQ(sprites.GetItemTierColor(ItemTier::Common), Color(0.5f, 0.5f, 0.5f, 1));
    // A colour has no null to return, so a tier without an entry gets opaque white, and the error
    // is logged as for the pictures.
    EXPECT_EQ(sprites.GetItemTierColor(ItemTier::Epic), Color(1, 1, 1, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SpriteCollection.trainHeadIcons has no entry -1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SpriteCollection.trainHeadIcons has no entry 3"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SpriteCollection.currencyIcons has no entry 7"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SpriteCollection.iconPremium has no entry 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SpriteCollection.itemTierColors has no entry 3"));
}

TEST(SlotEquipTest, ASlotOpensAtItsStageAndLevelAndStaysOpenAtEveryLaterPosition) {
    // Opens at stage 2 level 4.
    const std::vector<std::tuple<int, int, bool>> cases = {
        {2, 4, true},  {2, 9, true},   {3, 4, true},  {3, 1, true},  // a later stage, whatever its level
        {2, 3, false}, {1, 10, false}, {0, 0, false},
    };
    // The same row goes into both tables, so the row's own check and the two table lookups must
    // agree on every case.
    SlotEquipPetBaseData pets;
    pets.slotsUnlockData[1] = {2, 4};
    SlotEquipWeaponBaseData weapons;
    weapons.unlockDataSlotEquipWeapon[1] = {2, 4};
    // The stage is compared first, and the level counts only when the stages are equal: 3-1 is
    // open although 1 is below 4, while 1-10 stays shut although 10 is above it.
    for (const auto& [stage, level, open] : cases) {
        EXPECT_EQ(pets.slotsUnlockData[1].IsReached(stage, level), open) << stage << "-" << level;
        EXPECT_EQ(pets.IsSlotUnlockReached(1, stage, level), open) << stage << "-" << level;
        EXPECT_EQ(weapons.IsSlotUnlockReached(1, stage, level), open) << stage << "-" << level;
    }
    // A slot without a row never opens by stage.
    EXPECT_EQ(pets.GetSlotUnlockData(2), nullptr);
    // Position 99-99 is past any row used here, so only the missing row can explain the false. The
    // slot is asked for through the lookup, because [] on the map would insert a row.
    EXPECT_FALSE(pets.IsSlotUnlockReached(2, 99, 99));
    EXPECT_FALSE(weapons.IsSlotUnlockReached(-1, 99, 99));
}

TEST(FontDataTest, ALanguageWithoutFontsFallsBackToTheDefaultLanguage) {
    LocalizationSettingsData fonts;
    fonts.fontData["English"] = {"DejaVuSans", {"plain"}};
    fonts.fontData["Japanese"] = {"NotoSansCJK", {"plain"}};
    ASSERT_NE(fonts.GetFontData("Japanese"), nullptr);
    EXPECT_EQ(fonts.GetFontData("Japanese")->fontAsset, "NotoSansCJK");
    LogCapture log;
    // The fallback still returns a usable font, but logs an error with the language that was asked
    // for.
    ASSERT_NE(fonts.GetFontData("Klingon"), nullptr);
    EXPECT_EQ(fonts.GetFontData("Klingon")->fontAsset, "DejaVuSans");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No font data for language Klingon"));
    // Japanese is still in the map, yet the result is null: the fallback tries the default
    // language only, not whichever language is left.
    fonts.fontData.erase("English");
    EXPECT_EQ(fonts.GetFontData("Klingon"), nullptr);
}

// Gives each test an empty folder of its own to write content files into, and removes it with all
// its files afterwards, so that no test can read what another one left behind.
class LookupFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart, and the test name
        // keeps the tests within one process apart.
        folder =
            std::filesystem::temp_directory_path() / ("rh_lookup_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Returns the full path, which the loaders put at the front of their messages. The temporary
    // stream closes at the end of its statement, so the text is on disk before a loader opens the
    // file.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (folder / name).string();
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path folder;
};

TEST_F(LookupFileTest, ABadSpriteListIsLoggedAndLeftEmptyWhileTheOthersLoad) {
    // Three lists are flawed in different ways. The 7 in spritesPetIcon is not a text, and
    // spritesWepaonIcon is not a known name, which costs two errors: one for the unknown list and
    // one for spritesWeaponIcon, which is then missing.
    const std::string file = Write("sprites.json", R"({
        "spritesItemsIcon": ["icon_gold", "icon_gem"],
        "spritesPetIcon": ["icon_pet_bolt", 7],
        "itemTierColors": ["#FF0000", "#00FF0080"],
        "spriteOurPlayerAvatar": "avatar_player",
        "spritesWepaonIcon": []
    })");
    LogCapture log;
    auto sprites = LoadSpriteCollection(file);
    EXPECT_EQ(sprites->spritesItemsIcon.size(), 2u);
    // One bad entry empties the whole list. The valid icon_pet_bolt before it is not kept, since a
    // partly filled list would hide the mistake behind working lookups.
    EXPECT_TRUE(sprites->spritesPetIcon.empty());
    ASSERT_EQ(sprites->itemTierColors.size(), 2u);
    // Eight digits carry the alpha last: 00 red, FF green, 00 blue and 80, which is 128 of 255.
    // The six-digit form above has no alpha part.
    EXPECT_EQ(sprites->itemTierColors[1], Color(0, 1, 0, 128 / 255.0f));
    EXPECT_EQ(sprites->spriteOurPlayerAvatar, "avatar_player");
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": spritesPetIcon[1]: expected a text"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": spritesWepaonIcon: not a list of the sprite collection"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": spritesWeaponIcon: missing"));

    LogCapture badColour;
    auto colours = LoadSpriteCollection(Write("colours.json", R"({"itemTierColors": ["red"]})"));
    EXPECT_TRUE(colours->itemTierColors.empty());
    EXPECT_TRUE(badColour.Contains(LogLevel::Error, "itemTierColors[0]: expected a colour"));

    // Text that breaks off inside a list still gives an object, not null, with the parse failure
    // in the log.
    LogCapture notJson;
    auto none = LoadSpriteCollection(Write("broken.json", "{ \"spritesItemsIcon\": ["));
    EXPECT_NE(none, nullptr);
    EXPECT_TRUE(notJson.Contains(LogLevel::Error, "not valid JSON"));
}

TEST_F(LookupFileTest, SlotRowsAreCheckedAndADuplicateIsLeftOut) {
    // Only the first and last rows are usable. Row 1 has stage 0, row 2 repeats slot 0, and row 3
    // has its stage as text, which is not converted.
    const std::string file = Write("slots.json", R"({
        "slotsUnlockData": [
            {"slot": 0, "stageUnlock": 3, "levelUnlock": 1},
            {"slot": 1, "stageUnlock": 0, "levelUnlock": 1},
            {"slot": 0, "stageUnlock": 5, "levelUnlock": 1},
            {"slot": 2, "stageUnlock": "4", "levelUnlock": 1},
            {"slot": 3, "stageUnlock": 8, "levelUnlock": 2}
        ]
    })");
    LogCapture log;
    // One file feeds both tables. The weapon rows are absent here, so that table comes back empty
    // with an error, and the pet table is unaffected.
    auto [pets, weapons] = LoadSlotEquipBaseData(file);
    ASSERT_EQ(pets->slotsUnlockData.size(), 2u);
    // The first row of a slot wins: stage 3 stays, and the later row with stage 5 is dropped.
    EXPECT_EQ(pets->slotsUnlockData.at(0).stageUnlock, 3);
    EXPECT_EQ(pets->slotsUnlockData.at(3).levelUnlock, 2);
    EXPECT_TRUE(weapons->unlockDataSlotEquipWeapon.empty());
    // The number in brackets is the row's position in the file, not its slot: row 3 is the one for
    // slot 2.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "slotsUnlockData[1]: slots count from 0, stages and levels from 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "slotsUnlockData[2]: slot 0 has a second row"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "slotsUnlockData[3].stageUnlock: expected a whole number"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unlockDataSlotEquipWeapon: missing"));
}

TEST_F(LookupFileTest, ALanguageWithoutAFontOrMaterialIsLeftOut) {
    // French has a font but an empty material list, and German has materials but no font. Either
    // lack drops the language, so GetFontData then treats it as one without fonts.
    const std::string file = Write("fonts.json", R"({"fontData": {
        "English": {"fontAsset": "DejaVuSans", "material": ["FontMat_DejaVuSans"]},
        "French": {"fontAsset": "DejaVuSans", "material": []},
        "German": {"material": ["FontMat_DejaVuSans"]}
    }})");
    LogCapture log;
    auto fonts = LoadLocalizationSettingsData(file);
    EXPECT_EQ(fonts->fontData.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fontData.French: a language needs a font and at least one material"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fontData.German.fontAsset: missing"));
}

TEST_F(LookupFileTest, AnEmptyContentFolderGivesEveryTableEmptyAndNoException) {
    LogCapture log;
    ItemTables tables = LoadItemTables(folder.string());
    // Each pointer must be set even when its file is absent, since the checks below go through
    // them without testing for null.
    ASSERT_TRUE(tables.petData && tables.weaponData && tables.trainHeadData && tables.bonusOrderData &&
                tables.spriteCollection && tables.localizationSettingsData && tables.slotEquipPetBaseData &&
                tables.slotEquipWeaponBaseData);
    EXPECT_EQ(tables.petData->GetNumberPet(), 0);
    EXPECT_TRUE(tables.trainHeadData->TrainHeads.empty());
    EXPECT_EQ(tables.spriteCollection->GetPetIconSprite(0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RawPetData.csv: sheet file not found"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SpriteCollection.json: file not found"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SlotEquipBaseData.json: file not found"));
}

}  // namespace
}  // namespace rh
