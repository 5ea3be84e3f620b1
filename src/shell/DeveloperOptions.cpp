/*
 * Runs typed or clicked developer commands against the live game, and holds the hand overlay, the
 * missing-character collector and the log list that go with them. RunCommand splits a command
 * line, finds its action in one table, stores the number in a DeveloperOptions field and calls the
 * action; the on-screen buttons take the same path with the bare name. The hand overlay follows
 * finger events instead, with presses and releases sharing one coroutine handle. The collector and
 * the log list guard their data with a mutex.
 */
#include "shell/DeveloperOptions.h"

#if RAVELHORN_DEV_BUILD
#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "liveops/RateGamePanel.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "modes/BossHuntProfile.h"
#include "progression/TrainHeadManager.h"
#include "services/AdManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

// The failure is logged here, so a caller only has to test the pointer and do nothing on null.
PlayerProfile* Player() {
    PlayerProfile* p = GameManager::Profile<PlayerProfile>();
    if (!p) Log::Error("Developer options: no player profile");
    return p;
}

// Same contract as Player: a null result has already been logged.
GameController* Battle() {
    GameController* battle = GameController::ExistingInstance();
    if (!battle) Log::Error("Developer options: no battle is running");
    return battle;
}

// Pairs an action with the field it reads. Both are member pointers, so one static table serves
// whichever DeveloperOptions object runs the command.
struct Command {
    int DeveloperOptions::*value;  // null: the action takes no value
    void (DeveloperOptions::*action)();
};

// The order of the rows is also the order of ActionNames and of the buttons on the page. The table
// is built on the first call and shared from then on.
const std::vector<std::pair<std::string, Command>>& Commands() {
    using D = DeveloperOptions;
    static const std::vector<std::pair<std::string, Command>> commands = {
        {"AddGold", {&D::NumGold, &D::AddGold}},
        {"AddDiamond", {&D::Diamond, &D::AddDiamond}},
        {"AddTrainTicket", {&D::TrainTicket, &D::AddTrainTicket}},
        {"AddDna", {&D::DNA, &D::AddDna}},
        {"AddADN", {&D::ADNNumber, &D::AddADN}},
        {"AddDefaultChip", {&D::DefaultChip, &D::AddDefaultChip}},
        {"AddEnergy", {&D::Energy, &D::AddEnergy}},
        {"AddTrafficEscapeEnergy", {&D::TrafficEscapeEnergy, &D::AddTrafficEscapeEnergy}},
        {"AddKeys", {&D::Keys, &D::AddKeys}},
        {"GoToNextLevel", {nullptr, &D::GoToNextLevel}},
        {"WinLevel", {nullptr, &D::WinLevel}},
        {"LoseLevel", {nullptr, &D::LoseLevel}},
        {"GoToStage", {&D::Stage, &D::GoToStage}},
        {"SetLastTimeClaimLeaderboardReward", {nullptr, &D::SetLastTimeClaimLeaderboardReward}},
        {"ShowRateGame", {nullptr, &D::ShowRateGame}},
        {"AddSock", {&D::Sock, &D::AddSock}},
        {"AddDice", {&D::Dice, &D::AddDice}},
        {"UnlockTrainHead", {&D::TrainHeadId, &D::UnlockTrainHead}},
    };
    return commands;
}

// The whole text must be a number: "12" and "-3" pass, while "12x" stops at the x, short of the
// end, and fails. Empty text and numbers beyond the range of int fail too.
bool ParseInt(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// ---- the options page ----

bool DeveloperOptions::IsFakeAds() const {
    const AdManager* ads = AdManager::ExistingInstance();
    return ads && ads->isFakeAds;
}

// Without an ad manager the value is dropped, and IsFakeAds goes on reading false.
void DeveloperOptions::SetIsFakeAds(bool value) {
    if (AdManager* ads = AdManager::ExistingInstance()) ads->isFakeAds = value;
}

void DeveloperOptions::AddGold() {
    // NumGold counts units of GOLD_UNIT, so 3 grants 3,000,000,000. Both factors become BigInteger
    // first, so the product is not bound to the range of int.
    if (PlayerProfile* p = Player()) p->AddGold(BigInteger(NumGold) * BigInteger(GOLD_UNIT));
}
void DeveloperOptions::AddDiamond() {
    if (PlayerProfile* p = Player()) p->AddDiamond(BigInteger(Diamond));
}
void DeveloperOptions::AddTrainTicket() {
    if (PlayerProfile* p = Player()) p->AddTrainTicket(BigInteger(TrainTicket));
}
void DeveloperOptions::AddDna() {
    if (PlayerProfile* p = Player()) p->AddZombieDNA(BigInteger(DNA));
}
// Grants the same zombie DNA as AddDna, but from its own field, so the two amounts are set
// separately.
void DeveloperOptions::AddADN() {
    if (PlayerProfile* p = Player()) p->AddZombieDNA(BigInteger(ADNNumber));
}
void DeveloperOptions::AddDefaultChip() {
    if (PlayerProfile* p = Player()) p->AddChip(BigInteger(DefaultChip));
}

void DeveloperOptions::AddEnergy() {
    if (ZombieCaptureProfile* capture = GameManager::Profile<ZombieCaptureProfile>()) {
        capture->ModifyCurrentEnergy(Energy, true);
    } else {
        Log::Error("Developer options: no zombie capture profile");
    }
}

void DeveloperOptions::AddTrafficEscapeEnergy() {
    if (TrafficEscapeProfile* escape = GameManager::Profile<TrafficEscapeProfile>()) {
        escape->currentEnergy += TrafficEscapeEnergy;
    } else {
        Log::Error("Developer options: no traffic escape profile");
    }
}

void DeveloperOptions::AddKeys() {
    BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    if (!keys) {
        Log::Error("Developer options: no boss hunt profile");
        return;
    }
    // One count feeds three kinds of key: with Keys at 5, each kind gets 5.
    keys->AddExpeditionKey(Keys);
    keys->AddBossHuntKey(Keys);
    keys->AddRescueCitizenKey(Keys);
}

// The running battle is reset before the level advances, and StartInitBattle comes last, once
// NextLevel has run. GoToStage ends in the same order.
void DeveloperOptions::GoToNextLevel() {
    GameController* battle = Battle();
    if (!battle) return;
    battle->ResetBattle();
    battle->NextLevel();
    battle->StartInitBattle();
}

void DeveloperOptions::WinLevel() {
    if (GameController* battle = Battle()) battle->FinishBattle(true);
}

void DeveloperOptions::LoseLevel() {
    if (GameController* battle = Battle()) battle->FinishBattle(false);
}

void DeveloperOptions::GoToStage() {
    // Below stage 1 the jump would land on a stage that does not exist.
    if (Stage < 1) {
        Log::Warningf("Developer options: there is no stage {}", Stage);
        return;
    }
    // Both are fetched before anything changes, so if either is absent the battle and the profile
    // stay as they were.
    GameController* battle = Battle();
    PlayerProfile* p = Player();
    if (!battle || !p) return;
    battle->ResetBattle();
    // The profile is put one stage back and NextLevel makes the last step: for Stage 5 it holds
    // level 100 and stage 4 when NextLevel is called.
    p->currentGameLevel = JUMP_LEVEL;
    p->currentGameStage = Stage - 1;
    battle->NextLevel();
    battle->StartInitBattle();
}

// Reads seven parts with sscanf, checks their ranges and converts the hour to 24-hour time.
// "12/6/2023 3:28:00 PM" becomes month 12, day 6, hour 15.
std::optional<DateTime> DeveloperOptions::ParseDeviceDateTime(const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    char meridiem[3] = {};
    int consumed = 0;
    // %n stores how many characters were read and is not counted among the seven results.
    // Comparing it with the length refuses trailing text such as "PMx", where %2s stops after
    // "PM". The width of 2 also keeps the input within the three bytes of meridiem, terminator
    // included.
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2s%n", &month, &day, &year, &hour, &minute, &second, meridiem,
                    &consumed) != 7 ||
        consumed != static_cast<int>(text.size())) {
        return std::nullopt;
    }
    const std::string m(meridiem);
    if ((m != "AM" && m != "PM") || month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || hour < 1 ||
        hour > 12 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    // The modulo turns 12 into 0 first, so 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    const int hour24 = (hour % 12) + (m == "PM" ? 12 : 0);
    const DateTime value = DateTime::FromCivil(year, month, day, hour24, minute, second);
    if (value.Day() != day) return std::nullopt;  // 31/2 and the like
    return value;
}

void DeveloperOptions::SetLastTimeClaimLeaderboardReward() {
    // Parsing comes before the hook is looked at, so malformed text is reported as such and never
    // reaches the hook.
    const std::optional<DateTime> value = ParseDeviceDateTime(Time);
    if (!value) {
        Log::Warning("Invalid date time: " + Time);
        return;
    }
    // Calling an empty std::function throws, so the hook is tested first; AddSock and AddDice do
    // the same.
    if (setLastTimeClaimedDailyRankingReward) {
        setLastTimeClaimedDailyRankingReward(*value);
    } else {
        Log::Info("Developer options: the leaderboard is not part of this build");
    }
}

void DeveloperOptions::ShowRateGame() {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    // Without the main UI or the panel, nothing is shown and nothing is logged.
    if (RateGamePanel* rate = ui ? ui->GetPanel<RateGamePanel>() : nullptr) rate->Show();
}

void DeveloperOptions::AddSock() {
    if (addSock) {
        addSock(Sock);
    } else {
        Log::Info("Developer options: the Christmas event is not part of this build");
    }
}

void DeveloperOptions::AddDice() {
    if (addDiceRoll) {
        addDiceRoll(Dice);
    } else {
        Log::Info("Developer options: the Christmas event is not part of this build");
    }
}

void DeveloperOptions::UnlockTrainHead() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    if (TrainHeadManager* heads = services ? services->TrainHeadManager.get() : nullptr) {
        heads->UnlockTrainHead(TrainHeadId);
    } else {
        Log::Error("Developer options: no train head manager");
    }
}

std::vector<std::string> DeveloperOptions::ActionNames() {
    std::vector<std::string> names;
    for (const auto& [name, command] : Commands())
        names.push_back(name);
    return names;
}

// Splits the line at blanks into name, value and extra. "AddGold 3" stores 3 in NumGold and calls
// AddGold; a bare "AddGold" uses the number already in the field, which is how the page's buttons
// work. A true result means the action was called, even if it then logged an error.
bool DeveloperOptions::RunCommand(const std::string& line) {
    std::istringstream in(line);
    std::string name, value, extra;
    in >> name >> value;
    // Handled ahead of the table, where the time of day would land in extra and the value would be
    // refused. Without a value, the text already in Time is used.
    if (name == "SetLastTimeClaimLeaderboardReward") {
        // The value is the rest of the line (a date and time has blanks in it).
        if (!value.empty()) Time = line.substr(line.find(value));
        SetLastTimeClaimLeaderboardReward();
        return true;
    }
    in >> extra;
    for (const auto& [known, command] : Commands()) {
        if (known != name) continue;
        // The tests run left to right, so a command with a null value pointer is refused before
        // ParseInt would go through that pointer. "WinLevel 1", "AddGold 3 4" and "AddGold x" all
        // end here without their action being called.
        if (!value.empty() && (!command.value || !extra.empty() || !ParseInt(value, this->*command.value))) {
            Log::Warningf("Developer options: '{}' takes no value '{}'", name, line.substr(name.size()));
            return false;
        }
        (this->*command.action)();
        return true;
    }
    Log::Warningf("Developer options: unknown command '{}'", line);
    return false;
}

// ---- the page in the game ----

void DeveloperPanel::Toggle() {
    // Flips the window's own active flag; the corner button sits outside the window and so stays
    // available to open it again.
    if (RectTransform* w = window.Get()) w->gameObject()->SetActive(!w->gameObject()->activeSelf());
}

// Builds the corner button and the window under one root, then the hand overlay one layer higher,
// so the hand is drawn over the tools as well.
void BuildDeveloperTools(RectTransform* canvas) {
    constexpr int DEV_ORDER = 950;
    RectTransform* root = RectTransform::Create("DeveloperTools", canvas);
    root->Stretch();
    Canvas::AddLayer(root, DEV_ORDER);
    auto* panel = root->gameObject()->AddComponent<DeveloperPanel>();

    RectTransform* corner = RectTransform::Create("DevButton", root);
    corner->Place({0, 0}, {90, 60}, {55, 40});
    auto* cornerImage = corner->gameObject()->AddComponent<Image>();
    cornerImage->color = Color(0.8f, 0.2f, 0.8f, 0.8f);
    auto* cornerButton = corner->gameObject()->AddComponent<Button>();
    cornerButton->targetGraphic = cornerImage;
    RectTransform* cornerLabel = RectTransform::Create("Label", corner);
    cornerLabel->Stretch();
    auto* cornerText = cornerLabel->gameObject()->AddComponent<Text>();
    // Keeps the label out of hit testing, so a touch goes to the button's image beneath it.
    cornerText->raycastTarget = false;
    cornerText->fontSize = 28;
    cornerText->SetText("DEV");
    // The click listeners hold a Ref and test it on each click, so a click does nothing once the
    // panel is gone.
    Ref<DeveloperPanel> self(panel);
    cornerButton->onClick.AddListener([self] {
        if (self) self->Toggle();
    });

    RectTransform* window = RectTransform::Create("Window", root);
    window->Place({0.5f, 0.5f}, {900, 1500}, {});
    auto* back = window->gameObject()->AddComponent<Image>();
    back->color = Color(0.08f, 0.08f, 0.1f, 0.92f);
    back->raycastTarget = true;
    panel->window = window;
    const std::vector<std::string> names = DeveloperOptions::ActionNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // Two columns, filled row by row: entry 0 is at (-220, 680), entry 1 at (220, 680) and
        // entry 2 at (-220, 600). With buttons of 420 by 70, that leaves gaps of 20 across and 10
        // down.
        const float x = i % 2 == 0 ? -220.0f : 220.0f;
        const float y = 680.0f - 80.0f * static_cast<float>(i / 2);
        RectTransform* node = RectTransform::Create(names[i], window);
        node->Place({0.5f, 0.5f}, {420, 70}, {x, y});
        auto* image = node->gameObject()->AddComponent<Image>();
        image->color = Color(0.25f, 0.28f, 0.4f, 1);
        auto* button = node->gameObject()->AddComponent<Button>();
        button->targetGraphic = image;
        RectTransform* label = RectTransform::Create("Label", node);
        label->Stretch();
        auto* text = label->gameObject()->AddComponent<Text>();
        text->raycastTarget = false;
        text->fontSize = 28;
        text->SetText(names[i]);
        // The listener needs its own copy, as names is destroyed when this function returns.
        const std::string name = names[i];
        button->onClick.AddListener([self, name] {
            if (self) self->options.RunCommand(name);
        });
    }
    // The page starts closed; Toggle opens it.
    window->gameObject()->SetActive(false);

    RectTransform* overlay = RectTransform::Create("HandOverlay", canvas);
    overlay->Stretch();
    Canvas::AddLayer(overlay, DEV_ORDER + 1);
    RectTransform* hand = RectTransform::Create("Hand", overlay);
    hand->Place({0.5f, 0.5f}, {120, 160}, {});
    RectTransform* handImage = RectTransform::Create("Image", hand);
    handImage->Place({0.5f, 0.5f}, {120, 160}, {});
    auto* picture = handImage->gameObject()->AddComponent<Image>();
    picture->raycastTarget = false;
    // The overlay is inactive while the controller is added and filled in, so the hand, the
    // picture and the sprite lists are set before it becomes active. Start needs them: it wraps
    // the hand type by the number of sprites.
    overlay->gameObject()->SetActive(false);
    auto* controller = overlay->gameObject()->AddComponent<HandController>();
    controller->handTrans = hand;
    controller->handImg = picture;
    controller->fingerUpSprites = {"hand_1_up", "hand_2_up", "hand_3_up"};
    controller->fingerDownSprites = {"hand_1_down", "hand_2_down", "hand_3_down"};
    overlay->gameObject()->SetActive(true);
}

// ---- the hand overlay ----

int HandController::WrapHandType(int handType, int count) {
    if (count <= 0) return 0;
    // The remainder takes the sign of its left operand, so it can be negative. With 3 types, 1 and
    // 4 both give 0, while 0 gives -1, which becomes 2.
    const int r = (handType - 1) % count;
    return r < 0 ? r + count : r;
}

HandFrameRect HandController::FrameRect(HandFrameSize size, int screenWidth, int screenHeight) {
    // A height of 0 or less gives an all-zero rectangle and avoids a division by zero.
    if (size.y <= 0) return {};
    // The height is divided first, in whole numbers, so the width is a multiple of size.x. For
    // 9:16 on a 2560 by 1440 screen, 1440 / 16 is 90, the width is 810 and the left edge is 875.
    // On a screen narrower than the frame, the left edge is negative.
    const int width = size.x * (screenHeight / size.y);
    return {(screenWidth - width) / 2, 0, width, screenHeight};
}

void HandController::CalculateFrameRect(int screenWidth, int screenHeight) {
    frameRect = FrameRect(frameSize, screenWidth, screenHeight);
}

// The listener ids are stored in the order down, up, move, which OnDestroy relies on. The static
// settings are then applied to this instance, so choices made earlier carry over to a newly built
// overlay.
void HandController::Start() {
    subscriptions_.push_back(Input::onFingerDown.AddListener([this](const Finger& f) { HandDown(f.position); }));
    subscriptions_.push_back(Input::onFingerUp.AddListener([this](const Finger& f) { HandUp(f.position); }));
    subscriptions_.push_back(Input::onFingerMove.AddListener([this](const Finger& f) { UpdateHandPos(f.position); }));
    SetHandShadow(isHandShadow);
    ShowHand(isHandFollowMouse);
    SetHandRotation(static_cast<int>(handRotation));
    SetHandType(handType_);
}

void HandController::OnDestroy() {
    // The listeners capture this, so they must be removed before the object goes away. If Start
    // never ran, the list is empty and there is nothing to remove.
    if (subscriptions_.size() == 3) {
        Input::onFingerDown.RemoveListener(subscriptions_[0]);
        Input::onFingerUp.RemoveListener(subscriptions_[1]);
        Input::onFingerMove.RemoveListener(subscriptions_[2]);
    }
    subscriptions_.clear();
}

void HandController::ShowSprite(bool pressed) {
    const auto& list = pressed ? fingerDownSprites : fingerUpSprites;
    const size_t index = static_cast<size_t>(handTypeIndex_);
    // The index is wrapped by the number of raised sprites only, so a shorter pressed list can be
    // overrun; the name is then empty.
    shownSprite_ = index < list.size() ? list[index] : std::string();
    if (Image* image = handImg.Get()) image->sprite = shownSprite_;
}

void HandController::ShowHand(bool shown) {
    if (RectTransform* hand = handTrans.Get()) hand->gameObject()->SetActive(shown);
}

bool HandController::IsHandShown() const {
    const RectTransform* hand = handTrans.Get();
    return hand && hand->gameObject()->activeSelf();
}

// Keeps the type as given and derives the index from it, then shows the pressed sprite at once and
// puts the image back at the centre of the hand's anchor.
void HandController::SetHandType(int handType) {
    handType_ = handType;
    handTypeIndex_ = WrapHandType(handType, static_cast<int>(fingerUpSprites.size()));
    ShowSprite(true);
    if (RectTransform* image = handImg ? handImg->rectTransform() : nullptr) image->anchoredPosition = {0, 0};
}

void HandController::SetHandFollowMouse(bool value) {
    isHandFollowMouse = value;
    ShowHand(value);
}

void HandController::SetHandShadow(bool value) {
    isHandShadow = value;
    shadowOn = value;
}

void HandController::SetHandRotation(int rotation) {
    handRotation = static_cast<float>(rotation);
    // Only the image turns. The hand that holds it is what MoveTo positions, so rotation and
    // position do not disturb each other.
    if (RectTransform* image = handImg ? handImg->rectTransform() : nullptr)
        image->transform().SetLocalRotation(Quaternion::Euler(0, 0, handRotation));
}

// Places the hand only if the point lies inside the overlay, edges included; otherwise the hand
// stays where it was and the result is false. handOffset is added after the test, so the hand
// itself may end up outside.
bool HandController::MoveTo(Vector2 canvasPoint) {
    RectTransform* own = GetComponent<RectTransform>();
    RectTransform* hand = handTrans.Get();
    if (!own || !hand) return false;
    const Vector2 local = own->CanvasToLocal(canvasPoint);
    const Rect area = own->LocalRect();
    if (local.x < area.x || local.x > area.x + area.width || local.y < area.y || local.y > area.y + area.height)
        return false;
    hand->anchoredPosition = local + handOffset;
    return true;
}

// Shows the raised finger for 0.1 seconds before the pressed one, so that a press is seen as a
// movement.
Coroutine HandController::CoDown() {
    ShowSprite(false);
    co_await WaitForSeconds{0.1f};
    ShowSprite(true);
    co_await WaitForSeconds{tapTime};
}

// The mirror of CoDown: the pressed sprite stays for 0.1 seconds, then the raised one for tapTime.
// The hand then disappears unless it is set to follow the pointer.
Coroutine HandController::CoUp() {
    co_await WaitForSeconds{0.1f};
    ShowSprite(false);
    co_await WaitForSeconds{tapTime};
    if (!isHandFollowMouse) ShowHand(false);
}

void HandController::HandDown(Vector2 canvasPoint) {
    if (!isShowHand) return;
    isHolding = true;
    ShowHand(true);
    MoveTo(canvasPoint);
    // Stops a release still playing, which would otherwise hide the hand while the finger is down
    // again. HandUp likewise stops the press sequence before starting its own.
    StopCoroutine(sequence_);
    sequence_ = StartCoroutine(CoDown());
}

void HandController::HandUp(Vector2 canvasPoint) {
    if (!isShowHand) return;
    isHolding = false;
    MoveTo(canvasPoint);
    StopCoroutine(sequence_);
    sequence_ = StartCoroutine(CoUp());
}

void HandController::UpdateHandPos(Vector2 canvasPoint) {
    if (!isShowHand) return;
    MoveTo(canvasPoint);
}

// Plays a whole tap at a given spot: raised for 0.2 seconds, pressed for 0.2, raised for tapTime,
// about 0.5 seconds in all with the default. Unlike HandDown, it ignores isShowHand, handOffset
// and the overlay's bounds.
Coroutine HandController::CoHandTap(Vector2 localPos) {
    if (RectTransform* hand = handTrans.Get()) hand->anchoredPosition = localPos;
    ShowHand(true);
    ShowSprite(false);
    co_await WaitForSeconds{0.2f};
    ShowSprite(true);
    co_await WaitForSeconds{0.2f};
    ShowSprite(false);
    co_await WaitForSeconds{tapTime};
    if (!isHandFollowMouse) ShowHand(false);
}

// ---- missing font characters ----

void GetMissingUnicodeCharacter::Enable() {
    // A non-zero listener_ means the collector is on; a second call must not register another
    // listener, as only one id is kept for removal.
    if (listener_) return;
    Log::Info("Missing character collector on");
    listener_ = Log::AddListener([this](const LogEntry& e) { OnLogMessage(e.message, e.level == LogLevel::Warning); });
}

// Also forgets the codes gathered so far, so read them with PrintMissing or Missing first. The
// destructor calls this too, because the listener captures this.
void GetMissingUnicodeCharacter::Disable() {
    if (!listener_) return;
    Log::RemoveListener(listener_);
    listener_ = 0;
    {
        std::lock_guard lock(mutex_);
        missingChar.clear();
    }
    Log::Info("Missing character collector off");
}

void GetMissingUnicodeCharacter::OnLogMessage(const std::string& text, bool isWarning) {
    if (!isWarning || text.find("Unicode") == std::string::npos) return;
    const size_t start = text.find("\\u");
    const size_t end = text.find(" was not found");
    if (start == std::string::npos || end == std::string::npos || end < start) return;
    std::string code = text.substr(start, end - start);
    for (size_t at = code.find("\\u"); at != std::string::npos; at = code.find("\\u"))
        code.erase(at, 2);
    std::lock_guard lock(mutex_);
    missingChar.insert(code);
}

// Joins the codes in the set's text order, each followed by a comma, as in "25A1,4F60,". The lock
// is released before logging, so the mutex is not held while the log does its work.
std::string GetMissingUnicodeCharacter::PrintMissing() const {
    std::string line;
    {
        std::lock_guard lock(mutex_);
        for (const std::string& code : missingChar)
            line += code + ",";
    }
    Log::Info(line);
    return line;
}

// Returns a copy made under the lock, so the caller can walk it while other threads add codes.
std::set<std::string> GetMissingUnicodeCharacter::Missing() const {
    std::lock_guard lock(mutex_);
    return missingChar;
}

// ---- the console's log list ----

void SaveLog::AddLog(Logs log) {
    std::lock_guard lock(mutex_);
    logs_.push_back(std::move(log));
}

// Returns a copy as well, so records added later do not show up in a list already fetched.
std::vector<SaveLog::Logs> SaveLog::GetLog() {
    std::lock_guard lock(mutex_);
    return logs_;
}

}  // namespace rh
#endif
