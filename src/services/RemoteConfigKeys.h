/*
 * Holds the key texts for looking up remote configuration values, as compile-time constants plus
 * an array of them all. RemoteConfigManager's getters take such a text and compare it with the
 * keys of the dictionary. That dictionary is built from the authored JSON list, not from this
 * header, so a constant without a usable entry there is logged as missing and reads as 0, false or
 * an empty string. A key's type is set in that list too, and the getter has to match it.
 */
#pragma once
// The keys of the remote configuration values, as the remote side knows them.
#include <array>
#include <string_view>

namespace rh {

// Lookups match the text exactly, including letter case; the constant's name plays no part and in
// several places differs from the text. Changing a text means changing the authored entry and the
// remote side as well, while renaming a constant affects code alone. As static constexpr members
// the constants are implicitly inline since C++17, so the header can be included in many source
// files without a separate definition.
struct RemoteConfigKeys {
    // To add a key, add its constant, put it in ALL at the same position and raise the array size
    // by one. Too many entries for the size fail to compile, but a size raised without an entry
    // leaves an empty view at the end, and a constant left out of ALL altogether gives no message.
    static constexpr std::string_view STAGE_UNLOCK_CHIP_SOCKET = "stage_unlock_chip_socket";
    static constexpr std::string_view OLDER_PACKAGE_TRAIN_HEAD_OFFER = "older_package_train_head_offer";
    static constexpr std::string_view REROLL_TIME_TRAIN_CORE = "reroll_time_train_core";
    static constexpr std::string_view STAGE_UNLOCK_EXPEDITION = "stage_unlock_expedition";
    static constexpr std::string_view STAGE_UNLOCK_TRAIN_HEAD = "stage_unlock_train_head";
    static constexpr std::string_view STAGE_UNLOCK_SHOP = "stage_unlock_shop";
    static constexpr std::string_view STAGE_UNLOCK_SURVIVAL_CAMP = "stage_unlock_survival_camp";
    // A different key from IN_BATTLE_BOOSTER_OFFER further down, whose text is the beginning of
    // this one. Whole texts are compared, so neither answers for the other.
    static constexpr std::string_view IN_BATTLE_BOOSTER_OFFER_DATA = "in_battle_booster_offer_data";
    static constexpr std::string_view ZOMBIE_CAPTURE_STAGE_DATA = "zombie_capture_stage_data";
    static constexpr std::string_view END_BATTLE_BOOSTER_OFFER = "end_battle_booster_offer";
    static constexpr std::string_view ENABLE_OFFER_PACKAGE_NO_ADS = "enable_offer_package_no_ads";
    static constexpr std::string_view ENABLE_OFFER_PACKAGE_ZOMBIE_CAPTURE = "enable_offer_package_zombie_capture";
    static constexpr std::string_view ENABLE_OFFER_PACKAGE_LEGENDARY_BOT = "enable_offer_package_legendary_bot";
    // The text ends in the plural "weapons" although the constant says WEAPON; an authored key
    // without the s would not be found.
    static constexpr std::string_view ENABLE_OFFER_PACKAGE_LEGENDARY_WEAPON = "enable_offer_package_legendary_weapons";
    static constexpr std::string_view LAB_WATCH_ADS_SKIP_TIME = "lab_watch_ads_skip_time";
    static constexpr std::string_view STAGE_SHOW_DAILY_MISSION = "stage_show_daily_mission";
    // Differs from TIME_END_NEW_YEAR_EVENT by the word "lunar" alone; the two are independent
    // keys.
    static constexpr std::string_view TIME_END_LUNAR_NEW_YEAR_EVENT = "time_end_lunar_new_year_event";
    static constexpr std::string_view STAGE_SHOW_NEW_YEAR_EVENT = "stage_show_new_year_event";
    static constexpr std::string_view TIME_END_NEW_YEAR_EVENT = "time_end_new_year_event";
    // The next key is this one without its "stage_" prefix. Each needs its own entry and type, so
    // setting one does not change the other.
    static constexpr std::string_view STAGE_SHOW_MONTHLY_LOGIN_EVENT = "stage_show_monthly_login_event";
    static constexpr std::string_view SHOW_MONTHLY_LOGIN_EVENT = "show_monthly_login_event";
    static constexpr std::string_view STAGE_ENABLE_CHRISTMAS_EVENT = "stage_enable_christmas_event";
    static constexpr std::string_view TIME_END_CHRISTMAS_EVENT = "time_end_christmas_event";
    static constexpr std::string_view STAGE_ENABLE_EQUIP_WEAPONS = "stage_enable_equip_weapons";
    static constexpr std::string_view NUM_PRE_OPEN_SLOT_EQUIP_WEAPON = "num_pre_open_slot_equip_weapon";
    static constexpr std::string_view ADS_SUMMON_DAILY_LIMIT = "ads_summon_daily_limit";
    static constexpr std::string_view STAGE_UNLOCK_BOSS_HUNT = "stage_unlock_boss_hunt";
    // Plural in the text, singular in the constant, as with the legendary weapons key.
    static constexpr std::string_view STAGE_UNLOCK_RESCUE_CITIZEN = "stage_unlock_rescue_citizens";
    static constexpr std::string_view STAGE_ENABLE_EQUIP_PET = "stage_enable_equip_pet";
    static constexpr std::string_view NUM_PRE_OPEN_SLOT_EQUIP_PET = "num_pre_open_slot_equip_pet";
    static constexpr std::string_view SHOW_BUY_UPGRADE_ADS_BTN = "show_buy_upgrade_ads_btn";
    static constexpr std::string_view SHOW_BANNER_ADS = "show_banner_ads";
    // The text has "open_ads" where the two SHOW_OPEN_APP_ADS keys have "open_app_ads".
    static constexpr std::string_view SHOW_OPEN_ADS_AFTER_REWARD_INTER = "show_open_ads_after_reward_inter";
    static constexpr std::string_view LEVEL_SHOW_INTER_ADS = "level_show_inter_ads";
    static constexpr std::string_view INTER_ADS_INTERVAL = "inter_ads_interval";
    static constexpr std::string_view REWARD_REPLACE_INTER_COUNT = "reward_replace_inter_count";
    static constexpr std::string_view SHOW_OPEN_APP_ADS = "show_open_app_ads";
    // Extends the text of the key above; both need their own entry, as a lookup does not fall back
    // to the shorter key.
    static constexpr std::string_view SHOW_OPEN_APP_ADS_AT_START = "show_open_app_ads_at_start";
    static constexpr std::string_view SHOW_MREC = "show_mrec";
    static constexpr std::string_view SHOW_INTER = "show_inter";
    static constexpr std::string_view COUNTDOWN_BREAK_ADS = "countdown_break_ads";
    static constexpr std::string_view ZOMBIE_THEME = "zombie_theme";
    static constexpr std::string_view UPGRADE_DATA_INDEX = "upgrade_data_index";
    static constexpr std::string_view WAGON_DATA_INDEX = "wagon_data_index";
    static constexpr std::string_view STAGE_DATABASE_INDEX = "stage_database_index";
    static constexpr std::string_view PLAYER_LEVEL_DATA_INDEX = "player_level_data_index";
    // The text has an underscore between "x2" and "speed" that the constant lacks.
    static constexpr std::string_view X2SPEED_UNLOCK_STAGE = "x2_speed_unlock_stage";
    static constexpr std::string_view MAX_WAGON_COUNT = "max_wagon_count";
    static constexpr std::string_view IS_SOUND_ON = "is_sound_on";
    static constexpr std::string_view IS_MUSIC_ON = "is_music_on";
    static constexpr std::string_view IS_USER_CLASSIFIED = "is_user_classified";
    static constexpr std::string_view USER_CLASSIFIED_DATA_INDEX = "user_classified_data_index";
    static constexpr std::string_view ENABLE_LEADERBOARD_FUNCTION = "enable_leaderboard_function";
    static constexpr std::string_view ENABLE_INVITE_FRIEND_FUNCTION = "enable_invite_friend_function";
    static constexpr std::string_view ENABLE_1ST_TIME_IAP_REWARD = "enable_1st_time_iap_reward";
    static constexpr std::string_view ENABLE_CHAIN_QUEST_FUNCTION = "enable_chain_quest_function";
    static constexpr std::string_view EXTRA_MODE_MAX_ADS_PER_DAY = "extra_mode_max_ads_per_day";
    static constexpr std::string_view EVENT_CHRISTMAS_LUCKY_ROLL_MAX_ADS_GET_DICE_PER_DAY =
        "event_christmas_lucky_roll_max_ads_get_dice_per_day";
    static constexpr std::string_view ADS_UPGRADE_TYPE = "ads_upgrade_type";
    static constexpr std::string_view ADS_UPGRADE_PER_DAY = "ads_upgrade_per_day";
    // The words stand in another order than in the constant: the text starts with "stage_unlock_",
    // like that of STAGE_UNLOCK_SHOP.
    static constexpr std::string_view ZOMBIE_CAPTURE_UNLOCK_STAGE = "stage_unlock_zombie_capture";
    static constexpr std::string_view IN_BATTLE_BOOSTER_OFFER = "in_battle_booster_offer";
    static constexpr std::string_view STAGE_SHOW_IAP_MEMBERSHIP = "stage_show_iap_membership";
    // The text ends in "_index", which the constant leaves out.
    static constexpr std::string_view SURVIVAL_CAMP_DATA = "survival_camp_data_index";
    static constexpr std::string_view X2_REWARD_EXTRA_MODE = "x2_reward_extra_mode";

    // Every key, in the order above.
    static constexpr std::array<std::string_view, 65> ALL = {
        STAGE_UNLOCK_CHIP_SOCKET,
        OLDER_PACKAGE_TRAIN_HEAD_OFFER,
        REROLL_TIME_TRAIN_CORE,
        STAGE_UNLOCK_EXPEDITION,
        STAGE_UNLOCK_TRAIN_HEAD,
        STAGE_UNLOCK_SHOP,
        STAGE_UNLOCK_SURVIVAL_CAMP,
        IN_BATTLE_BOOSTER_OFFER_DATA,
        ZOMBIE_CAPTURE_STAGE_DATA,
        END_BATTLE_BOOSTER_OFFER,
        ENABLE_OFFER_PACKAGE_NO_ADS,
        ENABLE_OFFER_PACKAGE_ZOMBIE_CAPTURE,
        ENABLE_OFFER_PACKAGE_LEGENDARY_BOT,
        ENABLE_OFFER_PACKAGE_LEGENDARY_WEAPON,
        LAB_WATCH_ADS_SKIP_TIME,
        STAGE_SHOW_DAILY_MISSION,
        TIME_END_LUNAR_NEW_YEAR_EVENT,
        STAGE_SHOW_NEW_YEAR_EVENT,
        TIME_END_NEW_YEAR_EVENT,
        STAGE_SHOW_MONTHLY_LOGIN_EVENT,
        SHOW_MONTHLY_LOGIN_EVENT,
        STAGE_ENABLE_CHRISTMAS_EVENT,
        TIME_END_CHRISTMAS_EVENT,
        STAGE_ENABLE_EQUIP_WEAPONS,
        NUM_PRE_OPEN_SLOT_EQUIP_WEAPON,
        ADS_SUMMON_DAILY_LIMIT,
        STAGE_UNLOCK_BOSS_HUNT,
        STAGE_UNLOCK_RESCUE_CITIZEN,
        STAGE_ENABLE_EQUIP_PET,
        NUM_PRE_OPEN_SLOT_EQUIP_PET,
        SHOW_BUY_UPGRADE_ADS_BTN,
        SHOW_BANNER_ADS,
        SHOW_OPEN_ADS_AFTER_REWARD_INTER,
        LEVEL_SHOW_INTER_ADS,
        INTER_ADS_INTERVAL,
        REWARD_REPLACE_INTER_COUNT,
        SHOW_OPEN_APP_ADS,
        SHOW_OPEN_APP_ADS_AT_START,
        SHOW_MREC,
        SHOW_INTER,
        COUNTDOWN_BREAK_ADS,
        ZOMBIE_THEME,
        UPGRADE_DATA_INDEX,
        WAGON_DATA_INDEX,
        STAGE_DATABASE_INDEX,
        PLAYER_LEVEL_DATA_INDEX,
        X2SPEED_UNLOCK_STAGE,
        MAX_WAGON_COUNT,
        IS_SOUND_ON,
        IS_MUSIC_ON,
        IS_USER_CLASSIFIED,
        USER_CLASSIFIED_DATA_INDEX,
        ENABLE_LEADERBOARD_FUNCTION,
        ENABLE_INVITE_FRIEND_FUNCTION,
        ENABLE_1ST_TIME_IAP_REWARD,
        ENABLE_CHAIN_QUEST_FUNCTION,
        EXTRA_MODE_MAX_ADS_PER_DAY,
        EVENT_CHRISTMAS_LUCKY_ROLL_MAX_ADS_GET_DICE_PER_DAY,
        ADS_UPGRADE_TYPE,
        ADS_UPGRADE_PER_DAY,
        ZOMBIE_CAPTURE_UNLOCK_STAGE,
        IN_BATTLE_BOOSTER_OFFER,
        STAGE_SHOW_IAP_MEMBERSHIP,
        SURVIVAL_CAMP_DATA,
        X2_REWARD_EXTRA_MODE,
    };
};

}  // namespace rh
