/*
 * Keeps the player's camp progress between sessions: the zombie count, the bonus advertisements
 * watched and the state of each island's buildings. Load reads these from the progress store and
 * replaces unusable values, while Save first copies the running cycle times from the live
 * buildings and then writes everything back. Building data travels as JSON text written by hand
 * and read by a custom parser handler, so amounts of any length survive the round trip.
 * UpdateDataBasedOnOfflineTime works on the loaded data, so it belongs after Load, and adds what
 * finished buildings produced while the game was closed.
 */
#include "minigames/camp/SurvivalCampProfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/GameController.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/QX_DateTime.h"
#include "minigames/camp/ProductionBuilding.h"
#include "minigames/camp/SurvivalCampController.h"
#include "minigames/camp/SurvivalCampData.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {

using Json = nlohmann::json;

// Each store key is composed once and then served from the map. References to map entries stay
// valid when others are added, so the result can be kept. The transparent comparator lets a
// string_view be looked up without building a string.
const std::string& Key(std::string_view field) {
    static std::map<std::string, std::string, std::less<>> keys;
    auto it = keys.find(field);
    if (it == keys.end()) {
        it = keys.emplace(std::string(field),
                          ProfileDataUtils::GetPlayerPrefsKeyByFieldName(field, SurvivalCampProfile::SAVING_PREFIX))
                 .first;
    }
    return it->second;
}

// Builds a JSON tree like the library's own parser, except that an integer too large for 64 bits keeps its
// exact digits as a string instead of becoming a rounded floating-point number.
class ExactIntegerSax : public nlohmann::json_sax<Json> {
public:
    Json root;

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool value) override { return Put(Json(value)); }
    bool number_integer(number_integer_t value) override { return Put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
    bool number_float(number_float_t value, const string_t& text) override {
        // The parser reports an integer beyond 64 bits through this callback, with its original
        // text. Text without a point or exponent is such an integer, so a 30-digit amount is kept
        // as a string for ReadBig, while 1.5 stays a number.
        const bool integral = !text.empty() && text.find_first_of(".eE") == std::string::npos;
        return integral ? Put(Json(text)) : Put(Json(value));
    }
    bool string(string_t& value) override { return Put(Json(value)); }
    bool binary(binary_t&) override { return Put(Json(nullptr)); }
    bool start_object(std::size_t) override {
        // The new container goes into its parent first and is then pushed, so the values that
        // follow land inside it until the matching end call pops it.
        Json* node = Put(Json::object());
        stack_.push_back(node);
        return node != nullptr;
    }
    bool key(string_t& name) override {
        // The name waits here until its value arrives. A nested object may overwrite it, because
        // the outer slot has been created by then.
        key_ = name;
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Json* node = Put(Json::array());
        stack_.push_back(node);
        return node != nullptr;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    // Returning false stops the parse, and sax_parse then reports failure to IslandDataFromJson.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Stores a value in the innermost open container, or as the root when none is open, and
    // returns where it now lives.
    Json* Put(Json value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json* parent = stack_.back();
        if (parent->is_array()) {
            parent->push_back(std::move(value));
            return &parent->back();
        }
        // A repeated name reaches the same slot, so the later value replaces the earlier one.
        Json& slot = (*parent)[key_];
        slot = std::move(value);
        return &slot;
    }
    // The open containers, innermost last. The pointers stay valid because a container gains
    // elements only while it is on top, when no child of it is still on the stack.
    std::vector<Json*> stack_;
    std::string key_;
};

// The whole text must be a number that fits an int: "12" gives 12, while "12a", "+5", an empty
// text and an overflowing one give nothing.
std::optional<int> ParseId(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<BigInteger> ReadBig(const Json& value) {
    if (value.is_number_integer()) {
        // Signed and unsigned values are read apart, as a value above the signed 64-bit maximum
        // would turn negative if read as signed. Going through decimal text keeps the digits
        // exact.
        return value.is_number_unsigned() ? BigInteger::TryParse(std::to_string(value.get<uint64_t>()))
                                          : BigInteger::TryParse(std::to_string(value.get<int64_t>()));
    }
    // Covers the large integers that ExactIntegerSax kept as text.
    if (value.is_string()) return BigInteger::TryParse(value.get<std::string>());
    return std::nullopt;
}

std::optional<int> ReadInt(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // An unsigned value is capped before the cast, otherwise 18446744073709551615 would become -1
    // and pass the range check below.
    const int64_t wide = value.is_number_unsigned()
                             ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), uint64_t(INT64_MAX)))
                             : value.get<int64_t>();
    if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
    return static_cast<int>(wide);
}

// The members are read independently, so one damaged member does not cost the others. An absent
// member silently keeps the default, while an unreadable or out-of-range one is logged as well.
SavedBuildingData ReadBuilding(const Json& node, int islandId, int buildingId) {
    SavedBuildingData saved;
    auto bad = [&](const char* member) {
        Log::Errorf(
            "SurvivalCampProfile: island {} building {}: \"{}\" is unreadable; the new building's value "
            "is used",
            islandId, buildingId, member);
    };
    if (auto it = node.find("CurrentResourceAmount"); it != node.end()) {
        std::optional<BigInteger> amount = ReadBig(*it);
        if (amount && *amount >= BigInteger(0))
            saved.CurrentResourceAmount = *amount;
        else
            bad("CurrentResourceAmount");
    }
    if (auto it = node.find("BuildingLevel"); it != node.end()) {
        std::optional<int> level = ReadInt(*it);
        if (level && *level >= 1)
            saved.BuildingLevel = *level;
        else
            bad("BuildingLevel");
    }
    if (auto it = node.find("FilledZombieCount"); it != node.end()) {
        std::optional<int> filled = ReadInt(*it);
        if (filled && *filled >= 0)
            saved.FilledZombieCount = *filled;
        else
            bad("FilledZombieCount");
    }
    if (auto it = node.find("LastReplenishmentTime"); it != node.end()) {
        // Just the text form written by FormatTimeSpan is accepted; a plain number counts as
        // unreadable.
        std::optional<double> left =
            it->is_string() ? SurvivalCampProfile::ParseTimeSpan(it->get<std::string>()) : std::nullopt;
        if (left && *left >= 0)
            saved.LastReplenishmentTime = *left;
        else
            bad("LastReplenishmentTime");
    }
    return saved;
}

const BigInteger& Zero() {
    static const BigInteger zero(0);
    return zero;
}

}  // namespace

void SurvivalCampProfile::Load() {
    const KeyValueStore& progress = PlayerStores::Progress();
    zombieKilled = ProfileDataUtils::GetBigInteger(progress, Key("zombieKilled"), BigInteger(0));
    if (zombieKilled < Zero()) {
        Log::Errorf("SurvivalCampProfile: a zombie count below 0 ({}) was saved; 0 is used", zombieKilled.ToString());
        zombieKilled = BigInteger(0);
    }
    adsWatchedTimesBonusZombie = std::max(0, ProfileDataUtils::GetInt(progress, Key("adsWatchedTimesBonusZombie"), 0));
    // The "{}" fallback lets a first start give an empty camp without an error message.
    islandData = IslandDataFromJson(progress.GetString(Key("islandData"), "{}"));
    // This must follow the read above, which would otherwise bring the old count back. The reset
    // stays in memory until the next Save.
    if (IsNextDay()) adsWatchedTimesBonusZombie = 0;
}

void SurvivalCampProfile::Save() {
    if (GameController* battle = GameController::ExistingInstance()) {
        if (auto* camp = dynamic_cast<SurvivalCampController*>(battle->survivalCampController)) {
            for (auto& [islandId, buildings] : islandData) {
                for (auto& [buildingId, saved] : buildings) {
                    ProductionBuilding* building = camp->GetBuildingById(islandId, buildingId);
                    // A building that is missing or still being filled has no running cycle to
                    // copy, so its saved time stays as it is.
                    if (!building || !building->HasFullyBuilt()) continue;
                    // The running countdown lives in the building, so it has to be fetched before
                    // the text is written. The lower bound of 0 matters because ReadBuilding
                    // refuses a negative time.
                    saved.LastReplenishmentTime = std::max(0, building->CurrentReplenishmentTimeInSecond());
                }
            }
        }
    }
    KeyValueStore& progress = PlayerStores::Progress();
    ProfileDataUtils::SetBigInteger(progress, Key("zombieKilled"), zombieKilled);
    progress.SetInt(Key("adsWatchedTimesBonusZombie"), adsWatchedTimesBonusZombie);
    progress.SetString(Key("islandData"), IslandDataToJson(islandData));
}

bool SurvivalCampProfile::IsNextDay() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player || !player->lastSessionEndTime) return false;
    // Calendar dates are compared, not elapsed time: 23:59 to 00:01 counts as a new day, while
    // 00:01 to 23:59 on one date does not.
    return player->lastSessionEndTime->Date() != QX_DateTime::Now().Date();
}

// The cycle length is the row's ProductionTime alone; neither the building's state nor a bonus
// changes it.
double SurvivalCampProfile::CalculateReproductionTimeInSecond(const RawSurvivalCamp& rawBuilding) const {
    const double seconds = rawBuilding.ProductionTime;
    Log::Infof("<color=magenta>{}-{}: {}</color>", rawBuilding.IslandId, rawBuilding.BuildingId, seconds);
    return seconds;
}

// Nothing here marks the elapsed time as used up, so a second call for the same session end would
// add the production again. Without a recorded session end there is nothing to catch up.
void SurvivalCampProfile::UpdateDataBasedOnOfflineTime() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player || !player->lastSessionEndTime) return;
    const SurvivalCampData* data = GameManager::Data<SurvivalCampData>();
    if (!data) {
        Log::Error("SurvivalCampProfile: no camp table; the offline production is not added");
        return;
    }
    UpdateDataBasedOnOfflineTime(QX_DateTime::Now().SecondsSince(*player->lastSessionEndTime), *data);
}

void SurvivalCampProfile::UpdateDataBasedOnOfflineTime(double offlineSeconds, const SurvivalCampData& data) {
    if (offlineSeconds < 0) {
        Log::Warningf("SurvivalCampProfile: the clock is {} s behind the last session; no offline production",
                      -offlineSeconds);
        offlineSeconds = 0;
    }
    for (auto& [islandId, buildings] : islandData) {
        const IslandData* island = data.GetIslandDataById(islandId);
        // Saved islands and buildings unknown to the table are skipped but kept, so their progress
        // remains in the save.
        if (!island) continue;
        for (auto& [buildingId, saved] : buildings) {
            const int maxLevel = island->GetMaxLevel(buildingId);
            // Testing the level count first avoids the error that the row lookup would log for an
            // unknown building.
            if (maxLevel == 0) continue;
            const RawSurvivalCamp* first = island->GetBuildingLevelData(buildingId, 1);
            // The first level's UnlockCost is the number of zombies that completes a building;
            // below it nothing is produced.
            if (!first || saved.FilledZombieCount < first->UnlockCost) continue;
            if (saved.BuildingLevel > maxLevel) {
                Log::Errorf(
                    "SurvivalCampProfile: island {} building {} is saved at level {} of {}; the top level "
                    "is used",
                    islandId, buildingId, saved.BuildingLevel, maxLevel);
                // The lowered level is stored, so the next Save writes it too. Without it the row
                // lookup below would find nothing and the building would produce nothing.
                saved.BuildingLevel = maxLevel;
            }
            const RawSurvivalCamp* row = island->GetBuildingLevelData(buildingId, saved.BuildingLevel);
            if (!row) continue;
            // Capacity and output pass through the same scaling, which keeps them comparable with
            // the stored amount. Text that cannot be parsed counts as 0.
            const BigInteger capacity =
                SurvivalCampController::CalculateProductionAmount(*row, BigInteger::ParseOr(row->Capacity, Zero()));
            const BigInteger output =
                SurvivalCampController::CalculateProductionAmount(*row, BigInteger::ParseOr(row->ProductValue, Zero()));
            if (saved.CurrentResourceAmount >= capacity) continue;
            const double cycle = CalculateReproductionTimeInSecond(*row);
            CatchUpBuilding(saved, static_cast<int>(cycle), output, capacity, offlineSeconds);
        }
    }
}

// LastReplenishmentTime is the time left until the next output. With a cycle of 60, 20 left and
// 150 seconds away, two whole cycles give two outputs, and the remaining 30 seconds cover the 20
// left, which gives a third.
void SurvivalCampProfile::CatchUpBuilding(SavedBuildingData& saved, int productionTime, const BigInteger& output,
                                          const BigInteger& capacity, double offlineSeconds) {
    // The division below needs a positive cycle time, and a direct caller may not have taken it
    // from a checked table.
    if (productionTime <= 0) return;
    if (saved.CurrentResourceAmount >= capacity) return;
    const double t = std::max(0.0, offlineSeconds);
    // Fractions of a second are dropped so that cycles and remainder are exact whole numbers.
    const auto wholeSeconds = static_cast<int64_t>(std::floor(t));
    const int64_t cycles = wholeSeconds / productionTime;
    const int64_t leftover = wholeSeconds % productionTime;
    BigInteger produced = output * BigInteger(static_cast<long long>(cycles));
    if (saved.LastReplenishmentTime <= static_cast<double>(leftover)) produced += output;
    saved.CurrentResourceAmount += produced;
    // Output beyond the capacity is lost, and a full building is stored with no time left.
    if (saved.CurrentResourceAmount >= capacity) {
        saved.CurrentResourceAmount = capacity;
        saved.LastReplenishmentTime = 0;
        return;
    }
    // Whole cycles leave the countdown's position unchanged, so just the remainder is subtracted:
    // with 40 left and a remainder of 30, 10 are left.
    saved.LastReplenishmentTime -= static_cast<double>(leftover);
    if (saved.LastReplenishmentTime <= 0) saved.LastReplenishmentTime = productionTime;
}

SurvivalCampProfile::BuildingMap& SurvivalCampProfile::GetAllSavedBuildingDataFromIslandID(int islandId) {
    // Asking for an unknown island creates it empty, and SetSavedBuildingData relies on such an
    // entry being there. The reference stays good until the island map is replaced, as Load does.
    return islandData[islandId];
}

// An unknown island is refused, but an unknown building on a known island is added and an existing
// one is replaced.
void SurvivalCampProfile::SetSavedBuildingData(int islandId, int buildingId, const SavedBuildingData& data) {
    auto it = islandData.find(islandId);
    if (it == islandData.end()) {
        Log::Error("<color=red>Island ID " + std::to_string(islandId) + " doesn't exist!</color>");
        return;
    }
    it->second[buildingId] = data;
}

// A negative amount spends zombies. Overspending is not refused: with 5 left, spending 8 logs an
// error and leaves 0, so a caller must check the price beforehand.
void SurvivalCampProfile::ModifyCurrentZombieKillCount(const BigInteger& amount) {
    zombieKilled += amount;
    if (zombieKilled < Zero()) {
        Log::Errorf("SurvivalCampProfile: spending {} would leave the zombie count below 0; it stays at 0",
                    amount.ToString());
        zombieKilled = BigInteger(0);
    }
    // The event gets the corrected count before it fires, so listeners see the value actually
    // stored.
    zombieChangeEvent.curZombieKilledCount = zombieKilled;
    zombieChangeEvent.Trigger();
}

// The text is put together by hand so that amounts of any length can be written as bare digits.
// Nothing needs escaping, since the names are fixed or numeric and the time holds just digits and
// punctuation. A time of 90 seconds ends a building as "LastReplenishmentTime":"00:01:30".
std::string SurvivalCampProfile::IslandDataToJson(const IslandMap& islands) {
    std::string out = "{";
    bool firstIsland = true;
    for (const auto& [islandId, buildings] : islands) {
        if (!firstIsland) out += ',';
        firstIsland = false;
        out += '"' + std::to_string(islandId) + "\":{";
        bool firstBuilding = true;
        for (const auto& [buildingId, saved] : buildings) {
            if (!firstBuilding) out += ',';
            firstBuilding = false;
            out += '"' + std::to_string(buildingId) + "\":{\"CurrentResourceAmount\":";
            out += saved.CurrentResourceAmount.ToString();
            out += ",\"BuildingLevel\":" + std::to_string(saved.BuildingLevel);
            out += ",\"FilledZombieCount\":" + std::to_string(saved.FilledZombieCount);
            out += ",\"LastReplenishmentTime\":\"" + FormatTimeSpan(saved.LastReplenishmentTime) + "\"}";
        }
        out += '}';
    }
    out += '}';
    return out;
}

SurvivalCampProfile::IslandMap SurvivalCampProfile::IslandDataFromJson(const std::string& text) {
    IslandMap islands;
    ExactIntegerSax sax;
    if (!Json::sax_parse(text, &sax) || !sax.root.is_object()) {
        // The literal text null means no data and is not worth an error. The root is also null
        // after a parse that failed at once, so the text itself has to be compared.
        if (!(sax.root.is_null() && text == "null"))
            Log::Errorf("SurvivalCampProfile: the saved island data is not a JSON object; the camp starts empty");
        return islands;
    }
    for (const auto& [islandKey, buildings] : sax.root.items()) {
        std::optional<int> islandId = ParseId(islandKey);
        if (!islandId || !buildings.is_object()) {
            Log::Errorf("SurvivalCampProfile: the saved island \"{}\" is unreadable and left out", islandKey);
            continue;
        }
        // The entry is made before its buildings are read, so an island saved without buildings
        // still exists after loading.
        BuildingMap& map = islands[*islandId];
        for (const auto& [buildingKey, node] : buildings.items()) {
            std::optional<int> buildingId = ParseId(buildingKey);
            if (!buildingId || !node.is_object()) {
                Log::Errorf("SurvivalCampProfile: island {}: the saved building \"{}\" is unreadable and left out",
                            *islandId, buildingKey);
                continue;
            }
            map[*buildingId] = ReadBuilding(node, *islandId, *buildingId);
        }
    }
    return islands;
}

// Writes days only when there are some and a fraction only when it is not zero: 90 gives
// "00:01:30" and 93784.5 gives "1.02:03:04.5000000".
std::string SurvivalCampProfile::FormatTimeSpan(double seconds) {
    const bool negative = seconds < 0;
    // Rounding to ticks of a ten-millionth of a second comes before the split, so that a carry
    // reaches the larger units: 59.99999999 becomes "00:01:00" and not a minute with 60 seconds.
    auto ticks = static_cast<int64_t>(std::llround(std::fabs(seconds) * 1e7));
    constexpr int64_t TICKS_PER_SECOND = 10000000;
    const int64_t fraction = ticks % TICKS_PER_SECOND;
    int64_t whole = ticks / TICKS_PER_SECOND;
    const int64_t days = whole / 86400;
    whole %= 86400;
    char buffer[64];
    std::string out = negative ? "-" : "";
    if (days > 0) out += std::to_string(days) + ".";
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(whole / 3600),
                  static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
    out += buffer;
    if (fraction != 0) {
        // The padding keeps leading zeros, without which 0.05 seconds, or 500000 ticks, would read
        // back as 0.5.
        std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
        out += buffer;
    }
    return out;
}

// Accepts what FormatTimeSpan writes, and also one-digit hours and shorter fractions. The text is
// consumed from the left, so the order of the steps below is the format itself.
std::optional<double> SurvivalCampProfile::ParseTimeSpan(const std::string& text) {
    std::string_view s = text;
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    // Takes up to maxDigits digits off the front and fails without consuming anything when there
    // are fewer than minDigits. The upper limits also keep the arithmetic within 64 bits.
    auto number = [&](int64_t& out, size_t minDigits, size_t maxDigits) {
        size_t n = 0;
        while (n < s.size() && n < maxDigits && s[n] >= '0' && s[n] <= '9')
            ++n;
        if (n < minDigits) return false;
        out = 0;
        for (size_t i = 0; i < n; ++i)
            out = out * 10 + (s[i] - '0');
        s.remove_prefix(n);
        return true;
    };
    int64_t days = 0;
    const size_t colon = s.find(':');
    const size_t dot = s.find('.');
    // A point before the first colon ends the day count, as in "1.02:03:04"; a point after it
    // starts the fraction, as in "02:03:04.5".
    if (dot != std::string_view::npos && colon != std::string_view::npos && dot < colon) {
        if (!number(days, 1, 8) || s.empty() || s.front() != '.') return std::nullopt;
        s.remove_prefix(1);
    }
    int64_t hours = 0, minutes = 0, secs = 0;
    if (!number(hours, 1, 2) || s.empty() || s.front() != ':') return std::nullopt;
    s.remove_prefix(1);
    if (!number(minutes, 2, 2) || s.empty() || s.front() != ':') return std::nullopt;
    s.remove_prefix(1);
    if (!number(secs, 2, 2)) return std::nullopt;
    double fraction = 0;
    if (!s.empty() && s.front() == '.') {
        s.remove_prefix(1);
        // The length is taken before number() consumes the digits, because it sets the scale: ".5"
        // is 5 over 10 and ".0500000" is 500000 over 10000000. Other characters would distort it,
        // but the check for leftover text then rejects the whole value.
        const size_t digits = std::min<size_t>(s.size(), 7);
        int64_t f = 0;
        if (!number(f, 1, 7)) return std::nullopt;
        fraction = static_cast<double>(f) / std::pow(10.0, static_cast<double>(digits));
    }
    // Any text left over, including an eighth fraction digit, makes the value unreadable. Hours
    // stop at 23 because further time belongs in the days.
    if (!s.empty() || hours > 23 || minutes > 59 || secs > 59) return std::nullopt;
    const double total = static_cast<double>(((days * 24 + hours) * 60 + minutes) * 60 + secs) + fraction;
    return negative ? -total : total;
}

}  // namespace rh
