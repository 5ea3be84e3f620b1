#pragma once
// The sound-type names that feature code and scene components pass to the sound manager, gathered in one place
// for authoring. Each is a row of the music or effects table in the content's sounds/SoundData.json; nothing
// reads this list while the game runs.
#include <array>
#include <string_view>

namespace rh::SoundTypeCollection {

// Music.
inline constexpr std::string_view BGM_THEME_SNOW = "bgm_Theme_Snow";
inline constexpr std::string_view BGM_BOSS = "bgm_Boss";
inline constexpr std::string_view MUSIC_WIN = "music_win";
inline constexpr std::string_view MUSIC_LOSE = "music_lose";

// Effects.
inline constexpr std::string_view BUTTON_CLICK = "button_click";
inline constexpr std::string_view WAGON_BUY = "wagon_buy";
inline constexpr std::string_view WAGON_MERGE = "wagon_merge";
inline constexpr std::string_view TRAIN_MOVE = "train_move";
inline constexpr std::string_view COIN = "coin";
inline constexpr std::string_view DIAMOND = "diamond";
inline constexpr std::string_view LEVEL_UP = "level_up";
inline constexpr std::string_view REWARD = "reward";
inline constexpr std::string_view SHOOT = "shoot";
inline constexpr std::string_view EXPLOSION = "explosion";
inline constexpr std::string_view ZOMBIE_HIT_1 = "zombie_hit_1";
inline constexpr std::string_view ZOMBIE_HIT_2 = "zombie_hit_2";
inline constexpr std::string_view ZOMBIE_HIT_3 = "zombie_hit_3";
inline constexpr std::string_view WIN = "win";
inline constexpr std::string_view LOSE = "lose";

inline constexpr std::array<std::string_view, 4> musicTypes{BGM_THEME_SNOW, BGM_BOSS, MUSIC_WIN, MUSIC_LOSE};
inline constexpr std::array<std::string_view, 15> soundTypes{
    BUTTON_CLICK, WAGON_BUY, WAGON_MERGE,  TRAIN_MOVE,   COIN,         DIAMOND, LEVEL_UP, REWARD,
    SHOOT,        EXPLOSION, ZOMBIE_HIT_1, ZOMBIE_HIT_2, ZOMBIE_HIT_3, WIN,     LOSE};

}  // namespace rh::SoundTypeCollection
