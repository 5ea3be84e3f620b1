// Checks of the authored content in data/: every sheet loads cleanly, everything named anywhere exists, the
// maps are laid out as the battle expects, and the difficulty and economy curve holds up for a player who
// only buys and merges wagons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "framework/utils/TableMath.h"
#include "liveops/ShopData.h"
#include "modes/CoreOptionType.h"
#include "shell/BattleTables.h"
#include "shell/ItemTables.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {
namespace {

const std::string CONTENT = RAVELHORN_DEFAULT_CONTENT_DIR;
// Built from CONTENT, so it has to stay below it: objects at namespace scope in one source file
// are initialised in the order they are defined.
const std::string SHEETS = CONTENT + "/sheets";

// The asset names the engine layer is to build, by kind (data/assets.json).
struct Catalogue {
    std::map<std::string, std::set<std::string>> names;
    // An unknown kind counts as a missing name and is not an error. find is used because
    // operator[] would add the kind and cannot be called on a const map.
    bool Has(const std::string& kind, const std::string& name) const {
        auto it = names.find(kind);
        return it != names.end() && it->second.count(name) > 0;
    }
};

// The parse is called with exceptions off, so a missing or broken file gives an empty catalogue.
// Callers have to notice that themselves: the template test asserts on it, while in the sprite
// test each name then comes out as missing.
Catalogue LoadCatalogue() {
    Catalogue c;
    std::ifstream in(CONTENT + "/assets.json");
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return c;
    for (const auto& [kind, list] : json.items()) {
        for (const auto& name : list)
            c.names[kind].insert(name.get<std::string>());
    }
    return c;
}

// The words must match the keys of assets.json. Meshes and fonts are not produced here; the tests
// that need them pass "meshes" or "fonts" directly.
std::string CatalogueKind(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return "pictures";
        case AssetKind::Template:
            return "templates";
        case AssetKind::Material:
            return "materials";
        case AssetKind::SoundClip:
            return "soundClips";
    }
    // Reached for a value the switch does not name. The empty kind is then looked up like the
    // others, so the asset is reported as missing and not skipped.
    return "";
}

// Loads the content once and shares it between the tests of the suite, because reading all sheets
// for each test would repeat the same work. The tables are common state: a test that changed them
// would alter what later tests see.
class ContentTest : public ::testing::Test {
protected:
    // The capture ends with this function, so its count and messages are copied into static
    // members. The first test reads them from there and reports them as its own failure.
    static void SetUpTestSuite() {
        LogCapture log;
        tables = new BattleTables(LoadBattleTables(CONTENT));
        loadErrors = log.CountAtLeast(LogLevel::Warning);
        for (const auto& e : log.Entries()) {
            if (e.level >= LogLevel::Warning) loadMessages.push_back(e.message);
        }
    }
    static void TearDownTestSuite() {
        delete tables;
        tables = nullptr;
    }
    // The first variant is the one tested. The reference is taken without a check, so there has to
    // be at least one stage table, as there is even for an empty folder.
    static StageDatabase& Stages() { return *tables->stageDatabases.front(); }
    static WagonData& Wagons() { return *tables->wagonDatas.front(); }

    static BattleTables* tables;
    static int loadErrors;
    static std::vector<std::string> loadMessages;
};
BattleTables* ContentTest::tables = nullptr;
int ContentTest::loadErrors = 0;
std::vector<std::string> ContentTest::loadMessages;

TEST_F(ContentTest, EverySheetAndTableLoadsWithoutAnError) {
    EXPECT_EQ(loadErrors, 0) << (loadMessages.empty() ? "" : loadMessages.front());
    int sheets = 0;
    // The lambda is called once for each sheet type, with the type as its template argument. A new
    // capture and report on each call tie a failure to the sheet named in the message.
    ForEachRawSheet([&]<class Sheet>() {
        LogCapture log;
        SheetReport report;
        LoadSheet<Sheet>(SHEETS, &report);
        EXPECT_TRUE(report.headerOk) << Sheet::SHEET_NAME;
        EXPECT_EQ(report.rowsSkipped, 0) << Sheet::SHEET_NAME;
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0) << Sheet::SHEET_NAME;
        ++sheets;
    });
    // Without this count, a sheet dropped from the list would leave the checks above passing
    // because they never saw it.
    EXPECT_EQ(sheets, RAW_SHEET_COUNT);
}

TEST_F(ContentTest, ThirtyStagesOfTenLevelsWhoseMapsAndEnemiesExist) {
    StageDatabase& db = Stages();
    ASSERT_EQ(db.AuthoredStageCount(), 30);
    const MapData& maps = *tables->mapData;
    const EnemyData& enemies = *tables->enemyData;
    for (const StageData& stage : db.stages) {
        ASSERT_EQ(stage.LevelCount(), 10) << "stage " << stage.stage;
        for (const LevelData& l : stage.levels) {
            std::string where = std::to_string(stage.stage) + "-" + std::to_string(l.level);
            auto map = maps.mapPrefabs.find(l.mapId);
            // A map is reached in two steps, from id to name and from name to template. Both are
            // checked, because an index can name a map whose file did not load.
            ASSERT_NE(map, maps.mapPrefabs.end()) << where << " map " << l.mapId;
            EXPECT_NE(maps.FindTemplate(map->second), nullptr) << where;
            EXPECT_GE(l.initEnemy, 1) << where;
            EXPECT_LE(l.initEnemy, l.maxEnemy) << where;
            // The target must exceed the zombies there at the start, so a level cannot be won
            // before any more have spawned.
            EXPECT_GT(l.targetEnemyKill, l.initEnemy) << where;
            EXPECT_GT(l.timeOut, 0) << where;
            ASSERT_FALSE(l.enemySpawnRate.empty()) << where;
            for (const EnemySpawnRate& e : l.enemySpawnRate) {
                EXPECT_GT(e.rate, 0) << where;
                EXPECT_TRUE(enemies.Enemies.count(e.enemy)) << where << " " << EnumToString(e.enemy);
                // Boss types carry the highest numbers, starting at Boss1, so a lower number means
                // an ordinary zombie.
                EXPECT_LT(EnumNumber(e.enemy), EnumNumber(EnemyType::Boss1)) << where << ": bosses come by themselves";
            }
        }
    }
    for (const ItemRewardData& r : db.LevelItemRewards) {
        EXPECT_FALSE(r.levelMilestones.empty()) << EnumToString(r.rewardType);
        EXPECT_GT(r.baseQuantity, 0);
    }
    // The order of the reward rows matters: the difficulty test takes the first reward of a level
    // as its gold.
    EXPECT_EQ(db.LevelItemRewards.front().rewardType, ItemType::Gold);
}

TEST_F(ContentTest, OneEnemyRowPerTypeAndWagonRowsTheGunsCanUse) {
    const EnemyData& enemies = *tables->enemyData;
    float farthestStand = 0;  // the farthest from the track that a zombie stops: barrier plus its reach
    for (const auto& entry : EnumNames<EnemyType>::entries) {
        const RawEnemy* row = enemies.GetEnemyData(entry.value);
        ASSERT_NE(row, nullptr) << entry.name;
        EXPECT_GT(row->BaseHp, 0) << entry.name;
        EXPECT_GT(row->BaseGold, 0) << entry.name;
        EXPECT_GT(row->MoveSpeed, 0) << entry.name;
        EXPECT_GT(row->AttackSpeed, 0) << entry.name;
        EXPECT_GT(row->AttackRange, 0) << entry.name;
        // Holds the longest attack range for now; the distance to the barrier is added once the
        // maps have been measured.
        farthestStand = std::max(farthestStand, row->AttackRange);
    }
    // Each type has been found above, so equal sizes mean that there is no row beyond those types
    // either.
    EXPECT_EQ(enemies.Enemies.size(), std::size(EnumNames<EnemyType>::entries));

    float barrierDistance = 0;
    for (const auto& [name, map] : tables->mapData->templates) {
        for (const Vector3& b : map.barrier) {
            // The distance is measured to the nearest track point, not to the line between points.
            // It can come out too long but never too short, so the range asked of the guns errs on
            // the far side.
            float d = 1e9f;
            for (const Vector3& t : map.track)
                d = std::min(d, std::hypot(b.x - t.x, b.z - t.z));
            // Takes the farthest barrier point over all maps, because the same wagon table is used
            // on each of them.
            barrierDistance = std::max(barrierDistance, d);
        }
    }
    farthestStand += barrierDistance;

    const WagonData& wagons = Wagons();
    const auto& rows = wagons.rawData.rawWagons;
    ASSERT_GE(rows.size(), 20u);
    ASSERT_LE(rows.size(), 30u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const RawWagon& w = rows[i];
        SCOPED_TRACE("wagon level " + std::to_string(i + 1));
        // Rows are reached by level, so row i must hold level i + 1 without gaps.
        EXPECT_EQ(w.Level, static_cast<int>(i) + 1);
        EXPECT_GT(w.AttackSpeed, 0);
        EXPECT_GT(w.AttackRange, farthestStand);  // reaches the zombies that stand at the barrier
        EXPECT_GT(w.GunScale, 0);
        EXPECT_GT(w.BasePower, 0);
        if (i > 0) {
            // Damage per second roughly doubles per merge level, so that merging two wagons pays a little.
            double ratio = (w.Damage * w.AttackSpeed) / (rows[i - 1].Damage * rows[i - 1].AttackSpeed);
            // Merging turns two wagons into one of the next level, so that one must beat the pair.
            // At speed 1, damage going from 10 to 22 is a ratio of 2.2 and passes; 10 to 20 would
            // gain nothing and fails.
            EXPECT_GT(ratio, 2.0);
            EXPECT_LT(ratio, 2.5);
        }
        // The gun applies one ability at a time; a piercing or bouncing shot only hurts through its blast.
        auto ability = w.SpecialAbility;
        EXPECT_TRUE(ability == ProjectileAbilityType::Normal || ability == ProjectileAbilityType::Exploding ||
                    ability == ProjectileAbilityType::Piercing || ability == ProjectileAbilityType::Bouncing);
        if (ability != ProjectileAbilityType::Normal) {
            EXPECT_EQ(w.DamageType, DamageType::Aoe);
            EXPECT_GT(w.AoeRange, 0);
        }
        // Asked again without regard to the ability, because an area gun may have the Normal one.
        // An area hit with no radius would reach nothing.
        if (w.DamageType == DamageType::Aoe) {
            EXPECT_GT(w.AoeRange, 0);
        }
    }
    EXPECT_EQ(wagons.GetMaxWagonLevel(), static_cast<int>(rows.size()));
}

TEST_F(ContentTest, EveryTemplateMaterialAndMeshNamedAnywhereIsCatalogued) {
    const Catalogue catalogue = LoadCatalogue();
    // Stops here if the catalogue could not be read; otherwise each name would be reported missing
    // and hide the real cause.
    ASSERT_FALSE(catalogue.names.empty());
    std::vector<std::string> missing;
    // Collects the gaps instead of failing at the first, so the final message can give their
    // number. An empty name counts as missing too, so each asset column that is visited has to be
    // filled.
    auto need = [&](const std::string& kind, const std::string& name, const std::string& where) {
        if (name.empty() || !catalogue.Has(kind, name)) missing.push_back(where + ": " + kind + " '" + name + "'");
    };
    // Every asset column of every sheet.
    ForEachRawSheet([&]<class Sheet>() {
        Sheet sheet = LoadSheet<Sheet>(SHEETS);
        for (const auto& row : sheet.Rows()) {
            // The schema knows which columns hold asset names. A new asset column is covered as
            // soon as the schema declares it.
            Sheet::Schema().ForEachAsset(row, [&](AssetKind kind, std::string_view column, const std::string& name) {
                need(CatalogueKind(kind), name, std::string(Sheet::SHEET_NAME) + "." + std::string(column));
            });
        }
    });
    ASSERT_FALSE(tables->themeZombieData.empty());
    for (size_t t = 0; t < tables->themeZombieData.size(); ++t) {
        const ZombieData& z = tables->themeZombieData[t];
        // Every normal type has a look of its own, and a boss can be drawn.
        EXPECT_GE(z.normalZombiePrefabs.size(), static_cast<size_t>(EnumNumber(EnemyType::Boss1)));
        EXPECT_FALSE(z.bossZombiePrefabs.empty());
        for (const auto& n : z.normalZombiePrefabs)
            need("templates", n, "theme " + std::to_string(t + 1));
        for (const auto& n : z.bossZombiePrefabs)
            need("templates", n, "theme " + std::to_string(t + 1));
    }
    for (const auto& entry : EnumNames<WagonThemeType>::entries) {
        auto it = Wagons().wagonMeshes.find(entry.value);
        ASSERT_TRUE(it != Wagons().wagonMeshes.end() && !it->second.empty()) << entry.name;
        for (const WagonMeshSet& set : it->second) {
            // The looks of one theme must have the same number of meshes, since a wagon changes
            // from one look to another as its level rises.
            EXPECT_EQ(set.size(), it->second.front().size()) << entry.name;
            for (const auto& mesh : set)
                need("meshes", mesh, std::string("wagon look ") + std::string(entry.name));
        }
    }
    for (const auto& [name, map] : tables->mapData->templates) {
        // The name of the map is itself a template to be built, apart from the ground material and
        // the scenery it lists.
        need("templates", name, "maps");
        need("materials", map.groundMaterial, name);
        for (const MapSceneryItem& s : map.scenery)
            need("templates", s.prefab, name);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << (missing.empty() ? "" : missing.front());
}

// Signed area of the track seen from above (x east, z north): negative when it runs clockwise.
float SignedArea(const std::vector<Vector3>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector3& u = p[i];
        const Vector3& v = p[(i + 1) % p.size()];
        // The shoelace sum over each edge, the last one closing the loop. The track (-8,12),
        // (8,12), (8,-12), (-8,-12) adds -192 four times; half of -768 is -384, the 16 by 24 area
        // with the sign for clockwise.
        a += u.x * v.z - v.x * u.z;
    }
    return a / 2;
}

// Distance from a point to the nearest edge of a closed loop, including the edge from the last
// point to the first. Measuring to the points alone would overstate it in the middle of a long
// edge.
float DistanceToLoop(const std::vector<Vector3>& loop, float x, float z) {
    float best = 1e9f;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vector3& a = loop[i];
        const Vector3& b = loop[(i + 1) % loop.size()];
        float dx = b.x - a.x, dz = b.z - a.z;
        float len2 = dx * dx + dz * dz;
        // The projection onto the edge, held between its ends. For the edge (0,0) to (10,0) and
        // the point (12,0) it is 120 / 100 = 1.2, held at 1, which gives a distance of 2. Two
        // equal points have no length, so the first is used instead of dividing by zero.
        float t = len2 > 0 ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, std::hypot(x - (a.x + t * dx), z - (a.z + t * dz)));
    }
    return best;
}

// Counts how often a ray from the point towards larger x crosses the loop; an odd number means
// inside. An empty loop gives false, since the loop body is not entered.
bool Inside(const std::vector<Vector3>& loop, float x, float z) {
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Vector3& a = loop[i];
        const Vector3& b = loop[j];
        // The edge must have one end above z and the other not, which leaves out edges along x, so
        // the division is never by zero. It also counts a corner shared by two edges once when the
        // loop passes through it.
        if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) in = !in;
    }
    return in;
}

TEST_F(ContentTest, MapsAreClosedTracksWithTheBarrierBetweenTrackAndSpawnBand) {
    const MapData& maps = *tables->mapData;
    ASSERT_GE(maps.templates.size(), 3u);
    for (const auto& [name, map] : maps.templates) {
        SCOPED_TRACE(name);
        ASSERT_GE(map.track.size(), 8u);
        // Which side zombies spawn on depends on the direction of the track, so a track drawn the
        // other way round fails even if its shape is right.
        EXPECT_LT(SignedArea(map.track), 0) << "the track runs clockwise, so zombies spawn outside it";
        EXPECT_EQ(map.barrierLayer, MAP_BARRIER_LAYER);
        EXPECT_GT(map.barrierHeight, 0);
        EXPECT_FLOAT_EQ(map.spawnMinDistance, 10.0f);  // the battle spawns 10 to 15 units from the track
        EXPECT_FLOAT_EQ(map.spawnMaxDistance, 15.0f);
        for (const Vector3& b : map.barrier) {
            EXPECT_FALSE(Inside(map.track, b.x, b.z));
            // The barrier has to leave more than 2 units for the train and stay more than 4 units
            // short of the spawn band. With a band from 10, that allows distances between 2 and 6.
            float d = DistanceToLoop(map.track, b.x, b.z);
            EXPECT_GT(d, 2.0f);
            EXPECT_LT(d, map.spawnMinDistance - 4.0f);
        }
        // The ground holds the spawn band.
        for (const Vector3& t : map.track) {
            // The ground is centred on the origin, so half its size is the limit. A track point at
            // x = 8 needs 8 + 15 = 23 and fits on ground 60 wide. The y of groundSize is the depth
            // along z.
            EXPECT_LT(std::abs(t.x) + map.spawnMaxDistance, map.groundSize.x / 2);
            EXPECT_LT(std::abs(t.z) + map.spawnMaxDistance, map.groundSize.y / 2);
        }
        // Scenery stands on the ground, out of the lane between the track and the spawn band.
        ASSERT_FALSE(map.scenery.empty());
        for (const MapSceneryItem& s : map.scenery) {
            EXPECT_EQ(s.layer, MAP_GROUND_LAYER) << s.prefab;
            float d = DistanceToLoop(map.track, s.position.x, s.position.z);
            bool inside = Inside(map.track, s.position.x, s.position.z);
            // Inside the loop, scenery must be more than 2 units from the track. Outside it has to
            // be beyond the spawn band with 2 units to spare, so more than 17 with a band that
            // ends at 15.
            EXPECT_TRUE((inside && d > 2.0f) || (!inside && d > map.spawnMaxDistance + 2.0f))
                << s.prefab << " at " << s.position.x << ", " << s.position.z;
            EXPECT_LT(std::abs(s.position.x), map.groundSize.x / 2);
            EXPECT_LT(std::abs(s.position.z), map.groundSize.y / 2);
        }
    }
}

// A player who buys a wagon whenever a seat is free and the gold is there, else merges the first pair,
// starting with two level-1 wagons, eight seats and one more seat every other stage (the wagon-limit
// offer), taking every offer to raise the level of bought wagons. No attack upgrades, pets or heads.
struct BalancePlayer {
    static constexpr int SEATS = 8;
    static constexpr int MAX_SEATS = 16;
    static constexpr float SPAWN_INTERVAL = 1.0f;  // seconds between spawns after the first zombies
    static constexpr float BOSS_FIGHT_SECONDS = 30.0f;
    // Multiplies the time that pure damage would need, so that the estimate is slower than perfect
    // shooting.
    static constexpr double MISS_FACTOR = 1.5;  // shots that miss, retargeting, walking into range

    std::vector<int> wagons{1, 1};
    int64_t gold = 0;
    // buys and merges count what has been done and choose the price step. buyLevel is the level a
    // newly bought wagon starts at.
    int buys = 0, merges = 0, buyLevel = 1;
    int64_t buyCost = 0, mergeCost = 0;
    // Rows must stand in rising order of UpgradeCount, because Step takes the first one that is
    // not below the count.
    std::vector<std::pair<int, float>> buySteps, mergeSteps;  // (UpgradeCount, IncreaseParam)
    std::set<int> buyLevelMilestones;

    // The next price: the row whose count first reaches the given one applies, and the last row
    // serves from there on. The list must not be empty. Integer division drops the fraction, so at
    // 110 percent a price of 55 becomes 6050 / 100 = 60, and a price of 5 stays at 5.
    static int64_t Step(const std::vector<std::pair<int, float>>& rows, int count, int64_t cost) {
        size_t i = 0;
        while (i + 1 < rows.size() && rows[i].first < count)
            ++i;
        return cost * WholePercentOf(rows[i].second) / 100;
    }
    static int64_t WholePercentOf(float f) { return WholePercent(f); }

    // Damage per second of the whole train, as damage times shots per second added over the
    // wagons. A level without a row adds nothing.
    double Dps(const WagonData& table) const {
        double dps = 0;
        for (int level : wagons) {
            const RawWagon* w = table.GetWagonData(level);
            if (w) dps += w->Damage * static_cast<double>(w->AttackSpeed);
        }
        return dps;
    }
    // Spends the gold; the number of buys and merges made.
    int Spend(const WagonData& table, int seats) {
        int made = 0;
        while (true) {
            // Sorting from high to low puts equal levels side by side, which adjacent_find needs,
            // and makes the first pair the highest one.
            std::sort(wagons.rbegin(), wagons.rend());
            auto pair = std::adjacent_find(wagons.begin(), wagons.end(),
                                           [&](int a, int b) { return a == b && a < table.GetMaxWagonLevel(); });
            if (static_cast<int>(wagons.size()) < seats && gold >= buyCost) {
                gold -= buyCost;
                // The count goes up first, so the new price belongs to the number of buys
                // including this one.
                buyCost = Step(buySteps, ++buys, buyCost);
                wagons.push_back(buyLevel);
                // Done after the wagon has been added, so a milestone raises the level of later
                // buys and not of this one.
                if (buyLevelMilestones.count(buys)) ++buyLevel;
            } else if (pair != wagons.end() && gold >= mergeCost) {
                gold -= mergeCost;
                mergeCost = Step(mergeSteps, ++merges, mergeCost);
                // The first of the pair moves up and the second goes: 3, 3, 1 becomes 4, 3, 1 and
                // then 4, 1. That frees a seat, so the next round can buy again.
                ++*pair;
                wagons.erase(pair + 1);
            } else {
                return made;
            }
            ++made;
        }
    }
};

// Plays all authored stages with the simple player above: estimate the fight with the present
// train, check it against the limits, pay out the level and spend the gold. The order matters,
// because each level has to be beaten with what the earlier ones paid for.
TEST_F(ContentTest, DifficultyAndGoldCurveForAPlayerWhoBuysAndMerges) {
    StageDatabase& db = Stages();
    const WagonData& table = Wagons();
    const EnemyData& enemies = *tables->enemyData;
    const RawEnemy& boss = *enemies.GetEnemyData(EnemyType::Boss1);

    BalancePlayer player;
    for (const RawUpgradeCost& r : LoadSheet<RawUpgradeCostData>(SHEETS).rawUpgradeCosts) {
        if (r.UpgradeType == UpgradeType::BuyWagon) player.buySteps.push_back({r.UpgradeCount, r.IncreaseParam});
        if (r.UpgradeType == UpgradeType::MergeWagon) player.mergeSteps.push_back({r.UpgradeCount, r.IncreaseParam});
        // An upgrade type has several rows, and the first one with a cost above 0 gives the
        // starting price. Later rows add their step alone.
        if (r.UpgradeType == UpgradeType::BuyWagon && player.buyCost == 0) player.buyCost = TruncateToInt(r.BaseCost);
        if (r.UpgradeType == UpgradeType::MergeWagon && player.mergeCost == 0)
            player.mergeCost = TruncateToInt(r.BaseCost);
    }
    // Step reads a row without checking that there is one, so both lists must be known to hold
    // something before it is called.
    ASSERT_FALSE(player.buySteps.empty());
    ASSERT_FALSE(player.mergeSteps.empty());
    player.buyCost = BalancePlayer::Step(player.buySteps, 0, player.buyCost);  // the first price is one step up
    player.mergeCost = BalancePlayer::Step(player.mergeSteps, 0, player.mergeCost);
    for (const RawUpgradeBonus& r : LoadSheet<RawUpgradeBonusData>(SHEETS).rawUpgradeBonuss) {
        if (r.UpgradeType == UpgradeType::BuyWagon) player.buyLevelMilestones.insert(r.UpgradeCount);
    }

    double previousStageHp = 0;
    std::string previousStageHpMultiplier;
    // Kept outside the stage loop, so levels without a purchase also add up across the border
    // between two stages.
    int levelsWithoutPurchase = 0;
    for (int s = 1; s <= db.AuthoredStageCount(); ++s) {
        const StageData& stage = *db.GetStageData(s);
        // One more seat at every second stage, up to the limit: 8 in stages 1 and 2, 9 in stage 3,
        // 16 from stage 17 on.
        const int seats = std::min(BalancePlayer::MAX_SEATS, BalancePlayer::SEATS + (s - 1) / 2);
        int purchases = 0;
        // Starts again with each stage, because the multiplier need not rise from the end of one
        // stage to the start of the next. That step is judged by the first levels further down.
        BigInteger previousHp(0);
        for (const LevelData& l : stage.levels) {
            std::string where = std::to_string(s) + "-" + std::to_string(l.level);
            double weight = 0, hp = 0, gold = 0;
            for (const EnemySpawnRate& e : l.enemySpawnRate) {
                const RawEnemy& row = *enemies.GetEnemyData(e.enemy);
                weight += e.rate;
                hp += e.rate * row.BaseHp;
                gold += e.rate * row.BaseGold;
            }
            // Averages weighted by spawn rate. Rates of 3 and 1 with 20 and 60 HP give (60 + 60) /
            // 4 = 30.
            hp /= weight;
            gold /= weight;
            // Multipliers are stored in percent, so 150 becomes a factor of 1.5.
            const double hpm = l.hpBonusMultiplier.Value.ToDouble() / 100;
            const double gm = l.goldBonusMultiplier.Value.ToDouble() / 100;
            EXPECT_GE(l.hpBonusMultiplier.Value, previousHp) << where;
            previousHp = l.hpBonusMultiplier.Value;

            const double dps = player.Dps(table);
            // Total health to shoot down divided by the train's damage. Ten kills of 20 HP against
            // 20 damage per second take 10 seconds, and 15 with the factor for misses.
            const double seconds = BalancePlayer::MISS_FACTOR * l.targetEnemyKill * hp * hpm / dps;
            if (s == 1 && l.level == 1) {
                // Level 1-1 with the starting wagons, well within a minute both by damage and by spawning.
                EXPECT_LT(seconds, 60.0);
                // Damage is not the only limit: zombies that are not there yet cannot be shot.
                // With 10 kills and 3 at the start, 7 more have to spawn, one each second.
                EXPECT_LT((l.targetEnemyKill - l.initEnemy) * BalancePlayer::SPAWN_INTERVAL, 60.0f);
            }
            EXPECT_LE(seconds, 0.75 * l.timeOut) << where;  // a quarter of the time to spare
            // The first stage may be quicker than this, so it has no lower limit.
            if (s > 1) {
                EXPECT_GE(seconds, 4.0) << where;  // never a walk-over
            }
            if (stage.IsLastLevel(l.level)) {
                // The boss fight has a limit of its own and is not part of the time above. It uses
                // a margin of 1.2 in place of MISS_FACTOR.
                EXPECT_LE(1.2 * boss.BaseHp * hpm / dps, BalancePlayer::BOSS_FIGHT_SECONDS) << where;
            }
            if (l.level == 1) {
                // Every stage is harder than the last: tougher zombies at its first level.
                EXPECT_GT(hp * hpm, previousStageHp) << where;
                previousStageHp = hp * hpm;
            }

            // The kill that wins pays nothing; the boss pays; then the level's reward.
            player.gold += static_cast<int64_t>((l.targetEnemyKill - 1) * gold * gm);
            if (stage.IsLastLevel(l.level)) player.gold += static_cast<int64_t>(boss.BaseGold * gm);
            // The first reward is taken to be gold, which the stage test above makes sure of for
            // the authored table.
            player.gold += db.GetLevelReward(s, l.level).front().second.ToInt64();
            // Spending comes after the fight checks, so the wagons bought now count from the next
            // level on.
            int made = player.Spend(table, seats);
            purchases += made;
            levelsWithoutPurchase = made > 0 ? 0 : levelsWithoutPurchase + 1;
            // A buy or a merge at a steady pace: never three levels in a row without one.
            EXPECT_LT(levelsWithoutPurchase, 3) << where;
        }
        EXPECT_GE(purchases, 8) << "stage " << s;
    }
    // By the last authored stage the train has grown well past its first guns.
    EXPECT_GE(*std::max_element(player.wagons.begin(), player.wagons.end()), 10);
}

// There are 30 authored stages, so 31 and 40 lie past the end of the sheet and have to come from
// the database itself. Their multipliers must go on rising from the last authored level.
TEST_F(ContentTest, GeneratedStagesContinueTheCurve) {
    StageDatabase& db = Stages();
    const LevelData* last = db.GetLevelData(30, 10);
    const LevelData* next = db.GetLevelData(31, 1);
    const LevelData* later = db.GetLevelData(40, 10);
    // All three pointers are held together, so the first must remain valid while later stages are
    // asked for.
    ASSERT_TRUE(last && next && later);
    EXPECT_GT(next->hpBonusMultiplier.Value, last->hpBonusMultiplier.Value);
    EXPECT_GT(later->hpBonusMultiplier.Value, next->hpBonusMultiplier.Value);
    EXPECT_GT(later->goldBonusMultiplier.Value, next->goldBonusMultiplier.Value);
    EXPECT_EQ(db.GetStageData(31)->stage, 31);
}

// ---- the item tables, the sprite collection and the small lookup tables ---------------------------------

class ItemContentTest : public ::testing::Test {
protected:
    // Loads the item tables once for the suite and keeps the warnings and errors, because the
    // capture is gone by the time the first test runs.
    static void SetUpTestSuite() {
        LogCapture log;
        items = new ItemTables(LoadItemTables(CONTENT));
        for (const auto& e : log.Entries()) {
            if (e.level >= LogLevel::Warning) loadMessages.push_back(e.message);
        }
    }
    static void TearDownTestSuite() {
        delete items;
        items = nullptr;
    }
    static ItemTables* items;
    static std::vector<std::string> loadMessages;
};
ItemTables* ItemContentTest::items = nullptr;
std::vector<std::string> ItemContentTest::loadMessages;

template <class E>
constexpr size_t EnumCount() {
    // Taken from the table of names, so a value added there raises the sizes the tests below
    // expect.
    return std::size(EnumNames<E>::entries);
}

TEST_F(ItemContentTest, EveryItemTableLoadsWithoutAWarning) {
    // The text after the check is evaluated only when the check fails. There is then at least one
    // message, so front is not called on an empty list.
    EXPECT_TRUE(loadMessages.empty()) << loadMessages.size() << " messages, first: " << loadMessages.front();
    EXPECT_GT(items->petData->GetNumberPet(), 0);
    EXPECT_GT(items->weaponData->GetNumberWeapon(), 0);
    EXPECT_FALSE(items->trainHeadData->TrainHeads.empty());
    EXPECT_FALSE(items->bonusOrderData->BonusOrders.empty());
}

// Pets and weapons share their shape: ids from 0, every rarity, Attack percents (the owned and equipped sums
// count towards Attack), one shard milestone per level up to the cap, the unlocking shard first, and a
// rarer item stronger than every commoner one.
template <class Item>
void CheckCollection(const std::map<int, Item>& collection, int maxLevel(const Item&), const char* kind) {
    // An assertion in a helper ends the helper and not the test that called it.
    ASSERT_GE(collection.size(), 10u) << kind;
    std::map<ItemTier, int> perTier;
    int expectedId = 0;
    for (const auto& [id, item] : collection) {
        SCOPED_TRACE(std::string(kind) + " " + std::to_string(id));
        // A map is walked in the order of its keys, so counting along from 0 finds any gap in the
        // ids.
        EXPECT_EQ(id, expectedId++);
        EXPECT_EQ(item.Id, id);
        ++perTier[item.Rarity];
        EXPECT_EQ(item.Bonus, BonusStatsType::Attack);
        EXPECT_EQ(item.BonusType, StatsValueType::Percent);
        EXPECT_GT(item.OwnedBonus, 0);
        EXPECT_GT(item.OwnedBonusByLevelUp, 0);
        EXPECT_GT(item.BasePower, 0);
        EXPECT_GT(item.PowerBonusByLevelUp, 0);
        ASSERT_GE(maxLevel(item), 10);
        // There is one milestone for each level, with the first standing for the unlock itself. A
        // shorter list would leave levels that cannot be reached.
        ASSERT_EQ(static_cast<int>(item.shareMilestones.size()), maxLevel(item));
        EXPECT_EQ(item.shareMilestones.front().RequireShard, 1);
        for (size_t i = 1; i < item.shareMilestones.size(); ++i) {
            EXPECT_GE(item.shareMilestones[i].RequireShard, item.shareMilestones[i - 1].RequireShard);
            EXPECT_GE(item.shareMilestones[i].RequireShard, 2);
        }
        ASSERT_FALSE(item.rewardOnUnlocked.empty());
        EXPECT_EQ(item.rewardOnUnlocked.front().RewardType, ItemType::Diamond);
    }
    for (const auto& entry : EnumNames<ItemTier>::entries) {
        EXPECT_GE(perTier[entry.value], 2) << kind << " " << entry.name;
        if (entry.value != ItemTier::Common) {
            // A tier may have no more items than the one below it. Subtracting 1 from the number
            // reaches that tier, which needs the tiers to be numbered without gaps.
            EXPECT_LE(perTier[entry.value], perTier[static_cast<ItemTier>(EnumNumber(entry.value) - 1)]) << kind;
        }
    }
    // Owned bonus, power and unlock reward all grow with the rarity.
    for (const auto& [id, item] : collection) {
        for (const auto& [otherId, other] : collection) {
            // Compares each item with all items of a lower tier and not just with their average,
            // so even the weakest rare item must beat the strongest common one. Items of the same
            // tier are free to differ.
            if (EnumNumber(item.Rarity) <= EnumNumber(other.Rarity)) continue;
            EXPECT_GT(item.OwnedBonus, other.OwnedBonus) << kind << " " << id << " over " << otherId;
            EXPECT_GT(item.BasePower, other.BasePower) << kind << " " << id << " over " << otherId;
            EXPECT_GT(item.rewardOnUnlocked.front().RewardQuantity, other.rewardOnUnlocked.front().RewardQuantity);
        }
    }
}

TEST_F(ItemContentTest, PetsAreRobotsOfEveryRarityThatReachTheZombiesAtTheBarrier) {
    const PetData& pets = *items->petData;
    // The item type is written out because it cannot be deduced from a lambda. Once it is known,
    // the lambda converts to the plain function that CheckCollection takes, which works as long as
    // it captures nothing.
    CheckCollection<SinglePetData>(pets.petsData, [](const SinglePetData& p) { return p.MaxLevel; }, "pet");
    const RawWagonData wagons = LoadSheet<RawWagonData>(SHEETS);
    ASSERT_FALSE(wagons.rawWagons.empty());
    std::set<MoveType> moves;
    for (const auto& [id, pet] : pets.petsData) {
        SCOPED_TRACE("pet " + std::to_string(id));
        EXPECT_GT(pet.Dmg, 0);
        EXPECT_GT(pet.DmgBonusByLevelUp, 0);
        EXPECT_GT(pet.AtkSpd, 0);
        EXPECT_GE(pet.AttackRange, wagons.rawWagons.front().AttackRange);  // as far as the first gun
        // Two conditions compared with each other: an area attack needs a radius, and a radius is
        // allowed for nothing else.
        EXPECT_EQ(pet.DmgType == DamageType::Aoe, pet.AoeRange > 0);
        EXPECT_FALSE(pet.Bot.empty());
        moves.insert(pet.MoveType);
        // A rarer pet fires harder at level 1 than any commoner one.
        for (const auto& [otherId, other] : pets.petsData) {
            if (EnumNumber(pet.Rarity) > EnumNumber(other.Rarity)) {
                EXPECT_GT(pet.Dmg * pet.AtkSpd, other.Dmg * other.AtkSpd) << "over pet " << otherId;
            }
        }
    }
    EXPECT_EQ(moves.size(), EnumCount<MoveType>());  // both the walking and the flying seats get used
    // The robot's battle values come out of the table as authored.
    std::optional<PetBattleInfo> info = pets.GetBattleInfo(0, 10);
    ASSERT_TRUE(info.has_value());
    // Level 1 has the base damage, so level 10 adds nine steps: a base of 20 with 3 per level
    // would give 20 + 27 = 47.
    EXPECT_EQ(info->Damage, BigInteger(pets.petsData.at(0).Dmg + 9 * pets.petsData.at(0).DmgBonusByLevelUp));
}

TEST_F(ItemContentTest, WeaponsOfEveryRarityGiveMoreWhenEquippedThanWhenOnlyOwned) {
    const WeaponData& weapons = *items->weaponData;
    CheckCollection<SingleWeaponData>(weapons.weaponsData, [](const SingleWeaponData& w) { return w.Maxlevel; },
                                      "weapon");
    for (const auto& [id, weapon] : weapons.weaponsData) {
        SCOPED_TRACE("weapon " + std::to_string(id));
        EXPECT_FALSE(weapon.Gear.empty());
        // Being equipped has to pay more than being owned, both at the start and per level, so the
        // gap does not close as the weapon grows.
        EXPECT_GT(weapon.EquippedBonus, weapon.OwnedBonus);
        EXPECT_GT(weapon.EquippedBonusByLevelUp, weapon.OwnedBonusByLevelUp);
    }
}

TEST_F(ItemContentTest, TrainHeadsAreAFreeStarterShopHeadsAndHeadsBoughtInTheGame) {
    const TrainHeadData& heads = *items->trainHeadData;
    ASSERT_EQ(heads.TrainHeads.size(), 8u);
    const TrainHeadSingleData* starter = heads.GetTrainHeadById(heads.defaultTrainHeadId);
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(starter->Id, 1);
    ASSERT_FALSE(starter->UnlockInfos.empty());
    EXPECT_EQ(starter->UnlockInfos.front().UnlockType, PriceCurrencyType::None);  // owned from the start

    // The heads sold in the shop are the ones its packages grant.
    const auto shop = ShopData::FromSheet(SHEETS);
    // Head id to package id. The same pair has to stand in the train head table and in the shop,
    // and the loop checks it from both sides.
    const std::map<int, std::string> sold = {{2, "SantaBadass"}, {6, "DragonTrain"}};
    for (const auto& [id, package] : sold) {
        const TrainHeadSingleData* head = heads.GetTrainHeadById(id);
        ASSERT_NE(head, nullptr) << id;
        // The first way to unlock counts as the main one here; further ways may follow it.
        EXPECT_EQ(head->UnlockInfos.front().UnlockType, PriceCurrencyType::Iap);
        EXPECT_EQ(head->UnlockInfos.front().iapPackageId, package);
        const ShopPackageData* p = shop->GetPackageById(package);
        ASSERT_NE(p, nullptr) << package;
        bool grantsHead = false;
        // A package can give several rewards, so it is enough that one of them is this head. The
        // id is kept as text in RewardExtra.
        for (const RewardItemData& r : p->RewardItems)
            grantsHead = grantsHead || (r.RewardType == ItemType::TrainHead && r.RewardExtra == std::to_string(id));
        EXPECT_TRUE(grantsHead) << package;
        // The shop shows the head's own icon.
        const std::string* icon = items->spriteCollection->GetTrainHeadIcon(id);
        ASSERT_NE(icon, nullptr);
        // Goes back to the raw rows, because a package is spread over one row per reward and the
        // icon belongs to the row.
        for (const auto& row : LoadSheet<RawShopPackageData>(SHEETS).rawShopPackages) {
            if (row.PackageId == package && row.RewardType == ItemType::TrainHead) EXPECT_EQ(row.RewardIcon, *icon);
        }
    }
    // The first purchase grants a head that can also be bought.
    const int firstPurchase = heads.GetTrainHeadIdByUnlockType(PriceCurrencyType::FirstPurchaseReward);
    // -1 means that no head is unlocked this way. It is ruled out before the id is used for the
    // lookup below.
    ASSERT_NE(firstPurchase, -1);
    EXPECT_GE(heads.GetTrainHeadById(firstPurchase)->UnlockInfos.size(), 2u);

    std::set<WagonThemeType> themes;
    std::set<std::string> names;
    for (const TrainHeadSingleData& head : heads.TrainHeads) {
        SCOPED_TRACE("train head " + std::to_string(head.Id));
        EXPECT_GE(head.Id, 1);
        EXPECT_LE(head.Id, static_cast<int>(heads.TrainHeads.size()));
        // insert reports false for a name that is already in the set, so two heads with one name
        // fail here.
        EXPECT_TRUE(names.insert(head.Name).second) << head.Name;
        themes.insert(head.WagonTheme);
        for (const TrainUnlockInfo& way : head.UnlockInfos) {
            if (way.UnlockType == PriceCurrencyType::Iap) {
                EXPECT_NE(shop->GetPackageById(way.iapPackageId), nullptr);
            } else if (way.UnlockType == PriceCurrencyType::Diamond || way.UnlockType == PriceCurrencyType::Ads) {
                EXPECT_GT(way.price, 0);
            }
        }
        // The starter is recognised by its address. This works because the loop goes by reference
        // over the same list that the lookup points into; with copies the starter would fail its
        // own check.
        if (&head != starter) EXPECT_NE(head.UnlockInfos.front().UnlockType, PriceCurrencyType::None);
        EXPECT_NE(head.BaseBonusType, BonusStatsType::None);
        EXPECT_GT(head.BaseBonusValue, 0);
        EXPECT_GT(head.BaseBonusIncreaseByLevelUp, 0);
        EXPECT_EQ(head.UpgradePriceType, ItemType::TrainTicket);
        EXPECT_GT(head.Fuel, 0);
        for (const TrainExtraBonus& extra : head.ExtraBonus) {
            // An extra bonus has to be earned by an upgrade, so level 1 is too early for one.
            EXPECT_GE(extra.unlockLevel, 2);
            EXPECT_GT(extra.bonusValue, 0);
        }
        const TrainHeadSkillData& skill = head.skillData;
        EXPECT_NE(skill.Skill, TrainHeadSkillType::None);
        EXPECT_FALSE(skill.Description.empty());
        EXPECT_GE(skill.ProjectileCount, 1);
        EXPECT_GT(skill.BaseDamage, 0);
        EXPECT_GT(skill.AtkSpeed, 0);
        EXPECT_GT(skill.AttackRange, 0);
        EXPECT_EQ(skill.DmgType == DamageType::Aoe, skill.AoeRange > 0);
        EXPECT_GT(skill.BasePower, 0);
        // Every upgrade costs more than the one before, far past the last milestone.
        ASSERT_FALSE(head.UpgradeMilestones.empty());
        BigInteger previous(0);
        for (int level = 1; level <= 300; ++level) {
            // Asks for the cost of each next level up to 301. The increase must be strict: a step
            // whose growth is lost to rounding, or a last milestone that stops growing, fails
            // here.
            BigInteger cost = head.CalculateUpgradeCost(level + 1, 0, BigInteger(0));
            EXPECT_GT(cost, previous) << "level " << level;
            previous = cost;
        }
    }
    EXPECT_EQ(themes.size(), EnumCount<WagonThemeType>());  // every wagon look comes with some head
    // No head gives less than the starter.
    for (const TrainHeadSingleData& head : heads.TrainHeads)
        EXPECT_GE(head.BaseBonusValue, starter->BaseBonusValue);
}

TEST_F(ItemContentTest, SpritesCoverEveryIdTypeAndTierAndAreCatalogued) {
    const SpriteCollection& sprites = *items->spriteCollection;
    const size_t tiers = EnumCount<ItemTier>();
    // None is a value of the enum but not a stat that could be shown, so it gets no picture.
    const size_t stats = EnumCount<BonusStatsType>() - 1;  // every stat but None
    // Each list with the exact length it must have, one picture for each value or id. A list that
    // is too short leaves something without a picture, and one that is too long no longer matches
    // its enum. The mode icons run up to the number of TrafficEscape, hence the 1 added.
    const std::vector<std::pair<const SpriteCollection::Pictures*, size_t>> sizes = {
        {&sprites.spritesItemsIcon, EnumCount<ItemType>()},
        {&sprites.spritesItemBorder, tiers},
        {&sprites.loginRewardBorder, tiers},
        {&sprites.itemShopChristmasEventBorder, tiers},
        {&sprites.itemLuckyRollChristmasEventBorder, tiers},
        {&sprites.bigIconCoreTrain, tiers},
        {&sprites.smallIconCoreTrain, tiers},
        {&sprites.trainCoreBgs, tiers},
        {&sprites.chipPieceBorders, tiers},
        {&sprites.spritesItemLevelUpBonus, stats},
        {&sprites.iconBonus, stats},
        {&sprites.spritesPetIcon, static_cast<size_t>(items->petData->GetNumberPet())},
        {&sprites.spritesWeaponIcon, static_cast<size_t>(items->weaponData->GetNumberWeapon())},
        {&sprites.trainHeadIcons, items->trainHeadData->TrainHeads.size()},
        {&sprites.trainHeadSkillIcons, EnumCount<TrainHeadSkillType>()},
        {&sprites.currencyIcons, EnumCount<PriceCurrencyType>()},
        {&sprites.chipIcons, EnumCount<ChipType>()},
        {&sprites.coreOptionIcons, EnumCount<CoreOptionType>()},
        {&sprites.waveDots, EnumCount<WaveDotState>()},
        {&sprites.extraModeKeyIcons, static_cast<size_t>(GameMode::TrafficEscape) + 1},
        {&sprites.iconDirections, 3},
        {&sprites.startsIcon, 2},
        {&sprites.tabBtnStatus, 2},
    };
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(sizes[i].first->size(), sizes[i].second) << "list " << i;
    EXPECT_EQ(sprites.itemTierColors.size(), tiers);
    EXPECT_GE(sprites.spritesRankingIconNonHighlight.size(), 3u);
    // The plain and the highlighted ranking icons go together by place, so both lists need the
    // same length.
    EXPECT_EQ(sprites.spritesRankingIconWithHighlight.size(), sprites.spritesRankingIconNonHighlight.size());
    EXPECT_FALSE(sprites.spriteAvatars.empty());
    EXPECT_GE(sprites.spriteAllAvatar.size(), sprites.spriteAvatars.size());
    EXPECT_FALSE(sprites.spriteOurPlayerAvatar.empty());
    // Every reward the game hands out has an icon; only the empty reward has none.
    for (const auto& entry : EnumNames<ItemType>::entries) {
        // Compares two yes-or-no answers, so it fails both when a real reward has no icon and when
        // Empty has one.
        EXPECT_EQ(sprites.GetItemRewardIconSprite(entry.value) == nullptr, entry.value == ItemType::Empty)
            << entry.name;
    }

    const Catalogue catalogue = LoadCatalogue();
    std::vector<std::string> missing;
    // Takes an empty name for missing, as a catalogue does not list one. The loop below passes
    // over empty entries in the lists, since a place may be left without a picture.
    auto need = [&](const std::string& kind, const std::string& name) {
        if (!catalogue.Has(kind, name)) missing.push_back(kind + " '" + name + "'");
    };
    const std::vector<const SpriteCollection::Pictures*> all = {
        &sprites.spritesItemsIcon, &sprites.spritesItemBorder, &sprites.spritesItemLevelUpBonus,
        &sprites.spritesPetIcon, &sprites.spritesRankingIconNonHighlight, &sprites.spritesRankingIconWithHighlight,
        &sprites.spritesWeaponIcon, &sprites.extraModeKeyIcons, &sprites.spriteAvatars, &sprites.spriteAllAvatar,
        &sprites.itemShopChristmasEventBorder, &sprites.itemLuckyRollChristmasEventBorder, &sprites.tabBtnStatus,
        &sprites.trainHeadSkillIcons, &sprites.trainHeadIcons, &sprites.currencyIcons, &sprites.loginRewardBorder,
        &sprites.waveDots, &sprites.bigIconCoreTrain, &sprites.smallIconCoreTrain,
        &sprites.bgSlotChooseTrainInExpedition, &sprites.circleBgSlotChooseTrainInExpedition, &sprites.startsIcon,
        &sprites.coreOptionIcons, &sprites.trainCoreBgs, &sprites.chipIcons, &sprites.chipPieceBorders,
        &sprites.iconBonus, &sprites.iconBuildings, &sprites.iconDirections, &sprites.iconRarityDropdown,
        &sprites.iconChipDropdown, &sprites.iconPremium, &sprites.mainIconPremium, &sprites.mainBgPremium,
        &sprites.titlePremium};
    for (const auto* list : all) {
        EXPECT_FALSE(list->empty());
        for (const std::string& name : *list) {
            if (!name.empty()) need("pictures", name);
        }
    }
    // A single name and not a list, so it has to be asked for by itself.
    need("pictures", sprites.spriteOurPlayerAvatar);
    for (const auto& [language, font] : items->localizationSettingsData->fontData) {
        need("fonts", font.fontAsset);
        for (const std::string& material : font.material)
            need("materials", material);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << (missing.empty() ? "" : missing.front());
}

TEST_F(ItemContentTest, FontsForEveryLanguageOnOfferAndUnlocksForEveryEquipSlot) {
    for (const char* language :
         {"English", "French", "German", "Japanese", "Korean", "Portuguese", "Russian", "Spanish"}) {
        LogCapture log;
        const FontData* font = items->localizationSettingsData->GetFontData(language);
        ASSERT_NE(font, nullptr) << language;
        // A lookup for an unknown language may still return a font, so a result that is not null
        // proves too little. A warning in the log shows that the language had none of its own.
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0) << language << " has no fonts of its own";
        EXPECT_FALSE(font->material.empty()) << language;
    }
    // Five slots of each kind, each opening at or after the one before it.
    auto check = [](const auto& slots, const char* kind) {
        // The lambda is generic because pets and weapons keep their slots in maps with different
        // row types. Both types need stageUnlock and levelUnlock.
        ASSERT_EQ(slots.size(), 5u) << kind;
        int slot = 0;
        for (const auto& [id, row] : slots) {
            EXPECT_EQ(id, slot++) << kind;
            if (id > 0) {
                const auto& before = slots.at(id - 1);
                // Treats the unlock point of this slot as the player's progress and asks whether
                // the slot before it would be open by then. Two slots may open at the same point.
                EXPECT_TRUE(IsStageLevelReached(row.stageUnlock, row.levelUnlock, before.stageUnlock,
                                                before.levelUnlock))
                    << kind << " slot " << id;
            }
        }
    };
    check(items->slotEquipPetBaseData->slotsUnlockData, "pet");
    check(items->slotEquipWeaponBaseData->unlockDataSlotEquipWeapon, "weapon");
}

TEST_F(ItemContentTest, TheBonusGroupsNameEverySourceOnce) {
    // A source listed in two groups would be shown twice, and one in no group would not be shown
    // at all.
    std::map<BonusFeatureType, int> seen;
    for (const auto& group : items->bonusOrderData->BonusOrders) {
        EXPECT_FALSE(group.empty());
        for (BonusFeatureType source : group)
            ++seen[source];
    }
    // Walks over the enum and not over the counts, so a source that no group names is looked at
    // too: the map then gives 0, and a source named twice gives 2.
    for (const auto& entry : EnumNames<BonusFeatureType>::entries)
        EXPECT_EQ(seen[entry.value], 1) << entry.name;
}

}  // namespace
}  // namespace rh
