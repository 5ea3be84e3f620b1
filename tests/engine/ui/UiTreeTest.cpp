// The interface tree as a whole: what a finger hits, drawing order and clipping, lookup by path, layouts and
// localised texts.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiSystem.h"
#include "support/RecordingRenderer.h"
#include "support/UiFixture.h"

namespace rh {
namespace {

using test::RecordingRenderer;
using test::UiFixture;

class UiTreeTest : public UiFixture {};

// Gives the object of the top graphic at a canvas point, or null when nothing takes the touch, so
// hits and misses compare in the same way.
GameObject* HitAt(Vector2 p) {
    Graphic* g = Ui::Raycast(p);
    return g ? g->gameObject() : nullptr;
}

TEST_F(UiTreeTest, TheTopGraphicUnderTheFingerIsHit) {
    Image* back = ImageNode("Back", root, {100, 100, 400, 400});
    Image* front = ImageNode("Front", root, {300, 300, 400, 400});
    // The label covers 320 to 370 both ways, so the probe at (350, 350) lies on it and would hit
    // it if it took touches.
    Image* label = ImageNode("Label", front->rectTransform(), {320, 320, 50, 50});
    label->raycastTarget = false;

    EXPECT_EQ(HitAt({150, 150}), back->gameObject());
    EXPECT_EQ(HitAt({350, 350}), front->gameObject());  // later sibling on top; the label takes no touches
    EXPECT_EQ(HitAt({650, 650}), front->gameObject());
    EXPECT_EQ(HitAt({700, 700}), nullptr);  // right edge is outside
    EXPECT_FALSE(Ui::IsPointerOverUi({900, 1500}));
    EXPECT_TRUE(Ui::IsPointerOverUi({150, 150}));

    // Raising the back image to its own layer above puts it on top wherever it is.
    Canvas::AddLayer(back->rectTransform(), 5);
    EXPECT_EQ(HitAt({350, 350}), back->gameObject());
    // The full list runs from top to bottom. The label lies under this point too, yet only two
    // entries come back because it is no raycast target.
    const auto all = Ui::RaycastAll({350, 350});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], front);
}

TEST_F(UiTreeTest, HiddenBlockedOrClippedGraphicsLetTouchesThrough) {
    // This fills the whole canvas, so a touch that passes the panel lands here and a failed block
    // shows up as a definite object.
    Image* under = ImageNode("Under", root, {0, 0, 1080, 1920});
    struct Case {
        const char* name;
        // Runs after the panel has its layer and its image, because some cases look up the Canvas
        // or TouchReceiver that the layer brings and use it at once.
        std::function<void(RectTransform* panel, Image* top)> setup;
        bool topHit;
    };
    const Case cases[] = {
        {"plain", [](RectTransform*, Image*) {}, true},
        {"inactive", [](RectTransform* p, Image*) { p->gameObject()->SetActive(false); }, false},
        {"canvas disabled",
         [](RectTransform* p, Image*) { p->gameObject()->GetComponent<Canvas>()->SetEnabled(false); }, false},
        {"touch receiver disabled",
         [](RectTransform* p, Image*) { p->gameObject()->GetComponent<TouchReceiver>()->SetEnabled(false); }, false},
        {"group does not block",
         [](RectTransform* p, Image*) { p->gameObject()->AddComponent<AlphaGroup>()->blocksRaycasts = false; }, false},
        // Alpha alone does not stop touches.
        {"group at alpha 0", [](RectTransform* p, Image*) { p->gameObject()->AddComponent<AlphaGroup>()->alpha = 0; },
         true},
        {"outside the mask",
         [](RectTransform* p, Image* top) {
             // Layout y is up, so this shifts the image from 200..500 to 500..800 on the canvas,
             // while the panel that gets the mask stays at 200..500.
             top->rectTransform()->anchoredPosition.y -= 300;  // moved below the masked parent
             p->gameObject()->AddComponent<RectMask>();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* panel = Node("Panel", root, {200, 200, 300, 300});
        Canvas::AddLayer(panel, 1);
        Image* top = ImageNode("Top", panel, {200, 200, 300, 300});
        c.setup(panel, top);
        // The masked case needs a point inside the moved image but outside the panel. At (250,
        // 250) the image would be missed even without a mask, and the case would prove nothing.
        const Vector2 probe = c.name == std::string("outside the mask") ? Vector2{250, 550} : Vector2{250, 250};
        EXPECT_EQ(HitAt(probe), c.topHit ? top->gameObject() : under->gameObject());
        // Removed at once, as the next case builds its panel in the same place and a leftover one
        // could take its touch.
        DestroyImmediate(panel->gameObject());
    }
}

TEST_F(UiTreeTest, DrawsLayersBySortingOrderAndClipsMaskedChildren) {
    RecordingRenderer r;
    ImageNode("A", root, {0, 0, 10, 10}, Color::red());
    RectTransform* raised = ImageNode("B", root, {0, 0, 20, 20}, Color::green())->rectTransform();
    // B comes before C among the siblings, so only the sorting order of 10 can move it to the end
    // of the drawing.
    Canvas::AddLayer(raised, 10);
    Image* c = ImageNode("C", root, {0, 0, 30, 30}, Color::blue());
    c->gameObject()->AddComponent<RectMask>();
    // Reaches from 10 to 60, past the 30 x 30 mask of its parent, so there is something to cut
    // off.
    Image* inner = ImageNode("Inner", c->rectTransform(), {10, 10, 50, 50}, Color::white());
    inner->gameObject()->AddComponent<AlphaGroup>()->alpha = 0.5f;
    Image* invisible = ImageNode("Invisible", root, {0, 0, 5, 5}, Color::clear());
    (void)invisible;

    r.BeginFrame(Color::black());
    Ui::Draw(r);
    ASSERT_EQ(r.calls.size(), 4u);  // the transparent image draws nothing
    EXPECT_EQ(r.calls[0].color, Color::red());
    EXPECT_EQ(r.calls[1].color, Color::blue());
    // The group's alpha multiplies the image's own: 1 x 0.5. The clip is the parent's rectangle,
    // not the part of the child that remains visible.
    EXPECT_EQ(r.calls[2].color, Color(1, 1, 1, 0.5f));
    EXPECT_TRUE(r.calls[2].clipped);
    EXPECT_EQ(r.calls[2].clip, Rect(0, 0, 30, 30));
    EXPECT_EQ(r.calls[3].color, Color::green());  // its own layer, drawn last
}

TEST_F(UiTreeTest, NodesAreFoundByPathAndTheirVisibilityIsRead) {
    RectTransform* panel = RectTransform::Create("MainPanel", root);
    RectTransform* button = RectTransform::Create("PlayButton", panel);
    // A path starts with the name of the canvas object itself, and a wrong first name finds
    // nothing.
    EXPECT_EQ(Ui::Find("Canvas/MainPanel/PlayButton"), button->gameObject());
    EXPECT_EQ(Ui::Find("Canvas"), canvas->gameObject());
    EXPECT_EQ(Ui::Find("Canvas/MainPanel/Missing"), nullptr);
    EXPECT_EQ(Ui::Find("Other/MainPanel"), nullptr);
    EXPECT_EQ(Ui::PathOf(button->gameObject()), "Canvas/MainPanel/PlayButton");
    EXPECT_TRUE(Ui::IsShown(button->gameObject()));

    // The group sits on the parent: visibility takes in the ancestors, though the button itself is
    // unchanged.
    panel->gameObject()->AddComponent<AlphaGroup>()->alpha = 0;
    EXPECT_FALSE(Ui::IsShown(button->gameObject()));
    // Back to 1, so that the next result comes from the inactive parent alone.
    panel->gameObject()->GetComponent<AlphaGroup>()->alpha = 1;
    panel->gameObject()->SetActive(false);
    // Inactive nodes are still found, and read as not shown.
    EXPECT_EQ(Ui::Find("Canvas/MainPanel/PlayButton"), button->gameObject());
    EXPECT_FALSE(Ui::IsShown(button->gameObject()));
}

TEST_F(UiTreeTest, LayoutGroupsPlaceChildrenInRowsColumnsAndGrids) {
    RectTransform* column = Node("Column", root, {100, 100, 400, 1000});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The third value is the top padding: the first child starts at 100 + 20 = 120.
    v->padding = {10, 10, 20, 0};
    v->spacing = 5;
    v->childAlignment = TextAnchor::UpperCenter;
    v->fitContent = true;
    for (float h : {100.0f, 50.0f})
        RectTransform::Create("Item", column)->sizeDelta = {200, h};
    // An ignored child takes neither room nor spacing, so the next one follows the second item
    // directly: 225 + 50 + 5 = 280.
    RectTransform* skipped = RectTransform::Create("Skipped", column);
    skipped->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    RectTransform* preferred = RectTransform::Create("Preferred", column);
    preferred->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 30;
    // The layout now sets heights from the preferred value where there is one, here 30; the two
    // items without one keep their 100 and 50.
    v->controlChildHeight = true;

    // The rectangles below are read only after this pass has placed the children. Across, the
    // padded column is centred on x = 300, so a width of 200 starts at 200.
    Ui::UpdateLayouts();
    EXPECT_EQ(column->GetChild(0)->CanvasRect(), Rect(200, 120, 200, 100));
    EXPECT_EQ(column->GetChild(1)->CanvasRect(), Rect(200, 225, 200, 50));
    EXPECT_EQ(preferred->CanvasRect(), Rect(250, 280, 100, 30));
    // Fitting the content shrinks the column from 1000 to 210, with a gap between children but
    // none after the last.
    EXPECT_FLOAT_EQ(column->Height(), 20 + 100 + 5 + 50 + 5 + 30);

    RectTransform* grid = Node("Grid", root, {0, 1200, 350, 500});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 20};
    for (int i = 0; i < 4; ++i)
        RectTransform::Create("Cell", grid);
    Ui::UpdateLayouts();
    // Three columns fit in 350 (3 x 100 + 2 x 10); the fourth cell starts the second row.
    EXPECT_EQ(grid->GetChild(2)->CanvasRect(), Rect(220, 1200, 100, 80));
    // One row down is a cell height plus the vertical spacing: 1200 + 80 + 20.
    EXPECT_EQ(grid->GetChild(3)->CanvasRect(), Rect(0, 1300, 100, 80));
}

TEST_F(UiTreeTest, WordTextsFollowTheWordTablesAndTheLanguage) {
    // The word tables are shared by the whole program, so they are emptied here and again at the
    // end to keep tests independent of each other.
    Localization::Clear();
    const auto folder = dataDir / "words";
    std::filesystem::create_directories(folder);
    test::WriteText(folder / "en.json", R"({"language": "English", "words": {"Text_Play": "Play", "Bad": 3}})");
    test::WriteText(folder / "fr.json", R"({"language": "French", "words": {"Text_Play": "Jouer"}})");
    test::WriteText(folder / "broken.json", R"({"language": "English", "words": )");

    auto* text = RectTransform::Create("Label", root)->gameObject()->AddComponent<Text>();
    text->SetWordId("Text_Play");
    {
        // The block ends this capture before the next one begins, which keeps the two from
        // overlapping.
        LogCapture log;
        EXPECT_EQ(text->text(), "Text_Play");  // not loaded yet: the id itself, with a warning
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Text_Play"));
    }
    LogCapture log;
    // Two files count as loaded. The one with a bad entry is among them, since only that entry is
    // refused; the one cut off in the middle is not.
    EXPECT_EQ(Localization::LoadFolder(folder.string()), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bad' is not text"));
    EXPECT_EQ(text->text(), "Play");
    Localization::SetLanguage("French");
    // The word is looked up again when the text is read, so a change of language needs no new call
    // on the component.
    EXPECT_EQ(text->text(), "Jouer");
    // A fixed text takes the place of the word id, and the plain form leaves out the tags.
    text->SetText("<b>fixed</b>");
    EXPECT_EQ(text->PlainText(), "fixed");
    Localization::Clear();
}

TEST_F(UiTreeTest, TextsDrawAsColouredRunsAlignedAndWrapped) {
    RecordingRenderer r;
    Text* text = RectTransform::Create("Label", root)->gameObject()->AddComponent<Text>();
    // Puts a 400 x 200 box in the canvas's top-left corner, so its right edge is at x = 400.
    text->rectTransform()->Place({0, 1}, {400, 200}, {0, 0}, {0, 1});
    text->fontSize = 20;  // 10 units a character with the rough measure
    text->alignment = TextAnchor::UpperRight;
    text->color = Color::white();
    text->SetText("ab <color=red>cd</color>");

    r.BeginFrame(Color::black());
    Ui::Draw(r);
    auto texts = r.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "ab ");
    // The line is aligned as a whole: five characters take 50 units, so it starts at 350, and the
    // second run follows three characters later at 380.
    EXPECT_EQ(texts[0].rect.x, 400 - 50);
    EXPECT_EQ(texts[1].text, "cd");
    EXPECT_EQ(texts[1].color, Color::red());
    EXPECT_EQ(texts[1].rect.x, 400 - 20);

    text->alignment = TextAnchor::UpperLeft;
    text->overflow = TextOverflow::Wrap;
    text->rectTransform()->sizeDelta.x = 60;  // six characters a line
    text->SetText("one two three");
    r.BeginFrame(Color::black());
    Ui::Draw(r);
    texts = r.Texts();
    ASSERT_EQ(texts.size(), 3u);
    // "one two" would need 70 units and only 60 are there, so the line breaks after "one". The
    // space stays at the end of the run it follows.
    EXPECT_EQ(texts[0].text, "one ");
    EXPECT_EQ(texts[1].text, "two ");
    EXPECT_EQ(texts[2].text, "three");
    EXPECT_GT(texts[2].rect.y, texts[1].rect.y);
}

}  // namespace
}  // namespace rh
