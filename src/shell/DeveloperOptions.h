#pragma once
// Tools for the makers and testers, present only in developer builds (RAVELHORN_DEV_BUILD); a normal build
// has none of them.
//
// DeveloperOptions: the values and actions of the developer console's options page (grants of currencies,
// keys and energy, level and stage jumps, winning or losing the running level, a test date, the rating
// prompt, a train head unlock and fake advertisements). RunCommand is the console's form: "AddGold 3" sets
// the action's value and runs it.
// HandController: a pointing hand drawn under the finger for screen recordings, with a 9:16 frame guide.
// GetMissingUnicodeCharacter: collects the code points the fonts report missing, from any thread.
// SaveLog: a list of log records for the console.
#if RAVELHORN_DEV_BUILD
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/singleton/Singleton.h"

namespace rh {

class Image;
class RectTransform;
struct Finger;

struct HandFrameSize {
    int x = 9;
    int y = 16;
};
// In screen pixels: left, top, width, height.
struct HandFrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const HandFrameRect&) const = default;
};

class DeveloperOptions {
public:
    static constexpr long long GOLD_UNIT = 1000000000LL;
    static constexpr int JUMP_LEVEL = 100;

    int NumGold = 0;
    int Diamond = 0;
    int TrainTicket = 0;
    int DNA = 0;
    int Energy = 0;
    int Keys = 0;
    int Stage = 0;
    int Sock = 0;
    int Dice = 0;
    int TrainHeadId = 0;
    int ADNNumber = 0;
    int DefaultChip = 0;
    int TrafficEscapeEnergy = 0;
    std::string Time = "12/6/2023 3:28:00 PM";

    // The advertising manager's fake switch (no storage of its own).
    bool IsFakeAds() const;
    void SetIsFakeAds(bool value);

    void AddGold();
    void AddDiamond();
    void AddTrainTicket();
    void AddDna();
    void AddADN();
    void AddDefaultChip();
    void AddEnergy();
    void AddTrafficEscapeEnergy();
    void AddKeys();
    void GoToNextLevel();
    void WinLevel();
    void LoseLevel();
    void GoToStage();
    void SetLastTimeClaimLeaderboardReward();
    void ShowRateGame();
    void AddSock();
    void AddDice();
    void UnlockTrainHead();

    // Where features not part of this build take their grants; empty ones are logged.
    static inline std::function<void(const DateTime&)> setLastTimeClaimedDailyRankingReward;
    static inline std::function<void(int)> addSock;
    static inline std::function<void(int)> addDiceRoll;

    // "Action [value]": sets the action's value when given, then runs it. False (logged) for an unknown
    // action or a value that is not a whole number.
    bool RunCommand(const std::string& command);
    // Every action's name, in the options page's order.
    static std::vector<std::string> ActionNames();

    // "M/d/yyyy h:mm:ss AM" (the device's culture here); empty for anything else.
    static std::optional<DateTime> ParseDeviceDateTime(const std::string& text);
};

// The options page in the game: a button per action, run with the values set through RunCommand, opened by a
// small "DEV" button in the corner of the screen.
class DeveloperPanel : public Component {
public:
    DeveloperOptions options;
    Ref<RectTransform> window;
    void Toggle();
};

// The options page, the hand overlay and the corner button on the scene's root canvas.
void BuildDeveloperTools(RectTransform* canvas);

class HandController : public Singleton<HandController> {
public:
    static inline bool isShowHand = false;
    static inline bool isHandShadow = false;
    static inline bool isHandFollowMouse = false;
    static inline Vector2 handOffset{};
    static inline float handRotation = 0.0f;
    static inline bool isFrame16x9 = false;
    static inline HandFrameSize frameSize{};

    Ref<RectTransform> handTrans;
    Ref<Image> handImg;
    std::vector<std::string> fingerUpSprites;
    std::vector<std::string> fingerDownSprites;
    float tapTime = 0.1f;
    bool isHolding = false;
    bool shadowOn = false;
    HandFrameRect frameRect{};

    static int HandTypeIndex() { return handTypeIndex_; }
    // Hand types count from 1; the index wraps into the authored types (also for 0 and below).
    void SetHandType(int handType);
    void SetHandFollowMouse(bool value);
    void SetHandShadow(bool value);
    void SetHandRotation(int rotation);
    void HandDown(Vector2 canvasPoint);
    void HandUp(Vector2 canvasPoint);
    void UpdateHandPos(Vector2 canvasPoint);
    void CalculateFrameRect(int screenWidth, int screenHeight);
    Coroutine CoHandTap(Vector2 localPos);
    bool IsHandShown() const;
    const std::string& ShownSprite() const { return shownSprite_; }

    // The frame guide: frameSize's aspect at the full screen height, centred, in whole pixels.
    static HandFrameRect FrameRect(HandFrameSize frameSize, int screenWidth, int screenHeight);
    // (handType - 1) modulo count, never negative; 0 without types.
    static int WrapHandType(int handType, int count);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool MoveTo(Vector2 canvasPoint);
    void ShowSprite(bool pressed);
    void ShowHand(bool shown);
    Coroutine CoDown();
    Coroutine CoUp();

    // The hand type last chosen (from 1) and the index it selects: every start applies the chosen type
    // again, so the selection stays the same from one start to the next.
    static inline int handType_ = 1;
    static inline int handTypeIndex_ = 0;
    std::string shownSprite_;
    std::vector<int> subscriptions_;
    CoroutineHandle sequence_;
};

class GetMissingUnicodeCharacter {
public:
    GetMissingUnicodeCharacter() = default;
    ~GetMissingUnicodeCharacter() { Disable(); }

    void Enable();
    void Disable();
    // One log message; may come from any thread.
    void OnLogMessage(const std::string& text, bool isWarning);
    std::string PrintMissing() const;
    std::set<std::string> Missing() const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> missingChar;
    int listener_ = 0;
};

class SaveLog {
public:
    struct Logs {
        std::string condition;
        std::string stackTrace;
        int type = 0;
        std::string dateTime;
    };
    static void AddLog(Logs log);
    static std::vector<Logs> GetLog();

private:
    static inline std::mutex mutex_;
    static inline std::vector<Logs> logs_;
};

}  // namespace rh
#endif
