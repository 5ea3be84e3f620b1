#pragma once
// The sound tables: each maps a sound-type name (what feature code passes) to a clip (a clip name of the audio
// backend). The manager holds one for music and one for effects. `soundInfos` is the authored list; `Init`
// builds the lookup from it, the first entry of a type winning.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rh {

// A clip of the audio backend, by name; an empty name is no clip.
struct AudioClip {
    std::string name;

    AudioClip() = default;
    explicit AudioClip(std::string clipName) : name(std::move(clipName)) {}
    bool empty() const { return name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

struct SoundInfo {
    std::string soundType;
    AudioClip audioClip;
};

// The argument of the delayed one-shot: wait `timedelay` seconds of game time, then play the clip.
struct SoundInfor {
    float timedelay = 0.0f;
    AudioClip audioClip;
};

class SoundData {
public:
    std::vector<SoundInfo> soundInfos;

    // Builds the lookup from soundInfos; nothing when the list is empty.
    void Init();
    // The clip of the type; none, with the warning "SoundCollection does not have <type>", when it is missing.
    AudioClip GetSound(const std::string& soundType) const;
    // The type is in the lookup (no warning).
    bool HasSound(const std::string& soundType) const { return sounds_.count(soundType) > 0; }
    const std::unordered_map<std::string, AudioClip>& Sounds() const { return sounds_; }

private:
    std::unordered_map<std::string, AudioClip> sounds_;
};

// The authored sound content: both tables, the effect types that the plain effect call leaves to their own
// pooled players, and the folder the clip files are in (a clip "x" is the file "<clipFolder>/x.wav").
struct SoundTables {
    SoundData musicData;
    SoundData effectSoundData;
    std::vector<std::string> soundUsePool;
    std::string clipFolder;
};

// Reads the tables from a JSON file {"music": [{"soundType", "audioClip"}...], "effects": [...],
// "soundUsePool": [...]}. A missing or malformed file gives empty tables; a malformed entry is skipped. Both
// are logged with the file's name.
SoundTables LoadSoundTables(const std::string& path);

// The authored tables of the content folder (sounds/SoundData.json).
std::string SoundTablesPath();

}  // namespace rh
