/*
 * Attaches drawable visuals to battle objects and keeps the changing ones current by pulling:
 * zombie bodies, bars and floating texts get a refresh closure that reads its source component
 * whenever it runs. These closures hold raw pointers to the visual and its source, so both must
 * stay alive as long as the closure can run. Projectiles, effects and the map view get their look
 * once, at creation. Floating texts pass through PlainText, which registers the sprite glyphs
 * itself before looking them up.
 */
#include "battle/BattleVisuals.h"

#include <algorithm>

#include "engine/ui/RichText.h"

#include <algorithm>

#include "battle/AgentDamageable.h"
#include "battle/FlyTextVfx.h"
#include "battle/ProgressBarSprite.h"
#include "battle/Soldier.h"
#include "engine/core/GameObject.h"
#include "engine/world/SplineTrack.h"
#include "shell/MapData.h"

namespace rh::battle_visuals {

namespace {

constexpr Color DEAD_COLOR{0.35f, 0.35f, 0.35f, 1.0f};
constexpr Color TRACK_COLOR{0.55f, 0.45f, 0.35f, 1.0f};
constexpr Color BARRIER_COLOR{0.85f, 0.8f, 0.7f, 1.0f};
constexpr Color SCENERY_COLOR{0.2f, 0.32f, 0.2f, 1.0f};
// A floating text's font size in world units per point.
constexpr float TEXT_HEIGHT_PER_FONT_SIZE = 0.15f;

// Matches words inside the material name, case-sensitively, and the first hit wins: a name holding
// both "Sand" and "Ice" gets the sand colour. A name with no known word falls back to green.
Color GroundColor(const std::string& material) {
    auto has = [&](const char* word) { return material.find(word) != std::string::npos; };
    if (has("Desert") || has("Sand")) return {0.55f, 0.48f, 0.3f};
    if (has("Snow") || has("Ice")) return {0.7f, 0.75f, 0.8f};
    if (has("City") || has("Asphalt")) return {0.28f, 0.28f, 0.3f};
    return {0.25f, 0.38f, 0.2f};
}

// The hit points left as a share of those at set-up, in whole percents.
float HitPointShare(const Soldier& soldier) {
    // No maximum yet counts as full, which also keeps the division below from dividing by zero.
    if (soldier.maxHp <= 0) return 1.0f;
    // Multiplied by 100 before the integer division, or any share below one would be cut to 0: 45
    // of 300 gives 4500 / 300 = 15, so 0.15.
    const BigInteger percent = soldier.info.Hp.Value * 100 / soldier.maxHp;
    return static_cast<float>(std::clamp<int64_t>(percent.ToInt64(), 0, 100)) / 100.0f;
}

}  // namespace

ShapeVisual* AddBody(GameObject& go, VisualShape kind, Color color, Vector2 size, bool facingArrow) {
    return ShapeVisual::Add(go, kind, color, size, world_layer::UNIT, facingArrow);
}

ShapeVisual* AddZombieBody(GameObject& go, Soldier& soldier, Color color, float diameter) {
    ShapeVisual* body = AddBody(go, VisualShape::Circle, color, {diameter, diameter});
    body->outline = 2.0f;
    body->outlineColor = {0.05f, 0.08f, 0.05f, 1.0f};
    Soldier* s = &soldier;
    // The living colour is captured by value, so the body returns to it if the soldier is no
    // longer dead. A soldier without a damageable is drawn as alive.
    body->refresh = [body, s, color] {
        const bool dead = s->damageable && s->damageable->IsDead();
        body->color = dead ? DEAD_COLOR : color;
        body->facingArrow = !dead;
    };
    return body;
}

BarVisual* AddHitPointBar(GameObject& go, Soldier& soldier, float height) {
    BarVisual* bar = BarVisual::Add(go, {0.0f, height, 0.0f}, {1.0f, 0.14f}, Color(0.3f, 0.9f, 0.3f), true);
    Soldier* s = &soldier;
    // The share is recomputed from the soldier on every refresh, so code that changes hit points
    // needs no call to the bar.
    bar->refresh = [bar, s] {
        bar->fill = HitPointShare(*s);
        // Nothing to show once it is down.
        if (bar->fill <= 0.0f) bar->fill = 1.0f;
    };
    return bar;
}

BarVisual* AddProgressBar(ProgressBarSprite& source) {
    GameObject& go = *source.gameObject();
    BarVisual* bar = BarVisual::Add(go, {}, source.size, source.filler.color);
    ProgressBarSprite* s = &source;
    bar->refresh = [bar, s] {
        const float span = s->fillerRange.y - s->fillerRange.x;
        // The filler's width is mapped from its range to a share: range 0.2 to 2.2 and width 1.2
        // give 1.0 / 2.0 = 0.5. A range with no span would divide by zero, so the bar's own value
        // is used instead.
        bar->fill = span != 0.0f ? (s->fillerSize.x - s->fillerRange.x) / span : s->value;
        bar->fillColor = s->filler.color;
        bar->size = s->size;
    };
    return bar;
}

TextVisual* AddFlyText(FlyTextVfx& source) {
    TextVisual* label = TextVisual::Add(*source.gameObject(), "", 0.8f, source.defaultColor);
    FlyTextVfx* s = &source;
    // The closure keeps its own copy of the last marked text, hence mutable, and strips marks only
    // when the text changes. It starts empty like the label, so an empty source needs no first
    // update.
    label->refresh = [label, s, last = std::string()]() mutable {
        if (s->text.text != last) {
            last = s->text.text;
            label->text = PlainText(last);
        }
        // Size and colour are copied on every refresh, outside the text check, because they can
        // change while the words stay the same. A font size of 8 gives a height of 1.2.
        label->height = s->text.fontSize * TEXT_HEIGHT_PER_FONT_SIZE;
        label->color = s->text.color;
    };
    return label;
}

ShapeVisual* AddProjectile(GameObject& go, Color color, Vector2 size, bool dart) {
    ShapeVisual* shot =
        ShapeVisual::Add(go, dart ? VisualShape::Rectangle : VisualShape::Circle, color, size, world_layer::PROJECTILE);
    shot->minCanvasSize = 4.0f;
    return shot;
}

ShapeVisual* AddEffect(GameObject& go, Color color, float startSize, float endSize, float lifetime) {
    return ShapeVisual::AddEffect(go, color, startSize, endSize, lifetime);
}

// Safe to repeat, since it sets the same three entries each time; PlainText relies on that and
// calls it on every conversion.
void InstallSpriteGlyphs() {
    RichText::SetSpriteGlyph(1, "G");
    RichText::SetSpriteGlyph(2, "XP");
    RichText::SetSpriteGlyph(3, "\u2192");
}

// Copies characters outside marks and jumps over each closed mark, adding a glyph only for a
// sprite with a numeric index: "+5<sprite=1>" becomes "+5G" and "<b>Hit</b>" becomes "Hit".
std::string PlainText(const std::string& marked) {
    InstallSpriteGlyphs();
    std::string out;
    out.reserve(marked.size());
    size_t i = 0;
    while (i < marked.size()) {
        if (marked[i] != '<') {
            out += marked[i++];
            continue;
        }
        const size_t close = marked.find('>', i);
        // A "<" that is never closed is ordinary text, so the rest is kept as it stands: "a < b"
        // comes out unchanged.
        if (close == std::string::npos) {
            out.append(marked, i, std::string::npos);
            break;
        }
        const std::string mark = marked.substr(i + 1, close - i - 1);
        if (mark.rfind("sprite=", 0) == 0) {
            const std::string index = mark.substr(7);
            // Only digits reach std::stoi, which throws on text that is not a number; a sprite
            // mark with a name or no index is dropped like other marks.
            if (!index.empty() && std::all_of(index.begin(), index.end(), ::isdigit))
                out += RichText::SpriteGlyph(std::stoi(index));
        }
        i = close + 1;
    }
    return out;
}

GameObject* BuildMapView(const MapTemplate& map, SplineTrack* track, Transform* parent) {
    GameObject* root = GameObject::Create(map.name + "_View", parent);

    GameObject* ground = GameObject::Create("Ground", &root->transform());
    ShapeVisual::Add(*ground, VisualShape::Rectangle, GroundColor(map.groundMaterial), map.groundSize,
                     world_layer::GROUND)
        ->scaleWithObject = false;

    GameObject* trackObject = GameObject::Create("Track", &root->transform());
    // A track given by the caller is only drawn, and the map's points are ignored. Without one, a
    // new track is built on the view's own object; with fewer than two points that object stays
    // without a line.
    if (!track && map.track.size() >= 2) {
        // The authored points already round the corners; drawn straight between them.
        track = trackObject->AddComponent<SplineTrack>();
        track->SetType(SplineType::Linear);
        track->SetPoints(map.track, true);
    }
    if (track) LineVisual::AddTrack(*trackObject, track, TRACK_COLOR, 0.9f);

    GameObject* barrier = GameObject::Create("Barrier", &root->transform());
    LineVisual::Add(*barrier, map.barrier, true, BARRIER_COLOR, 0.3f);

    for (const MapSceneryItem& item : map.scenery) {
        // The prefab name only names the object; every piece is drawn as the same disc, told apart
        // by position and scale.
        GameObject* piece = GameObject::Create(item.prefab, &root->transform());
        piece->transform().SetPosition(item.position);
        piece->transform().SetLocalScale(Vector3::one() * item.scale);
        ShapeVisual::Add(*piece, VisualShape::Circle, SCENERY_COLOR, {1.5f, 1.5f}, world_layer::STRUCTURE);
    }
    return root;
}

}  // namespace rh::battle_visuals
