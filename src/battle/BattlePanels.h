#pragma once
// The battle's panels on the gameplay scene's canvas, laid out as the authored scene holds them: the
// heads-up display, the mission pop-up, the win and lose pop-ups, the wagon-limit pop-up and the shared
// reward pop-up.
namespace rh {

class RectTransform;
class Scene;

class BattlePanels {
public:
    // Drawing layers, lowest first.
    static constexpr int HUD_ORDER = 10;
    static constexpr int MISSION_ORDER = 20;
    static constexpr int WAGON_LIMIT_ORDER = 40;
    static constexpr int RESULT_ORDER = 50;
    static constexpr int REWARD_ORDER = 60;

    // Under the scene's root canvas "Canvas"; logged and skipped when the scene has none.
    static void Build(Scene& scene);
    static void Build(RectTransform* canvas);
};

}  // namespace rh
