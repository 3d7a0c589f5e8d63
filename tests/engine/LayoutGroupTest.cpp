// Layout groups and the size fitter: children placed in a row or column by padding, spacing,
// alignment, size control and expansion, inactive children skipped; a fitter growing to a
// label's text and to a group's children; the pass reading scene files.
#include "engine/ui/LayoutGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "fixtures/EngineFixture.h"

#include <string>

namespace {

using engine::ContentSizeFitter;
using engine::GameObject;
using engine::LayoutGroup;
using engine::RectTransform;
using engine::Text;
using engine::TextAlignment;
using engine::Transform;

// A child's rect measured from its parent's top-left corner, y down.
struct Placed {
    // The same measure as the groups' padding, so expected values can be added up from padding,
    // sizes and spacing.
    float left, top, width, height;
};

Placed PlacedIn(const RectTransform& child) {
    // The cast isn't checked: the child must have a parent, and that parent must be a
    // RectTransform.
    auto* parent = static_cast<const RectTransform*>(child.parent());
    engine::Rect pr = parent->rect();
    engine::Rect r = child.rect();
    engine::Vector3 p = child.localPosition();
    // A rect is relative to its own pivot with y up, so the child's local position is added to
    // bring its edges into the parent's space. The top is the distance between the two upper
    // edges: with the parent's at 150 and the child's at 145 it is 5. Scale and rotation are left
    // out.
    return {p.x + r.x - pr.x, (pr.y + pr.height) - (p.y + r.y + r.height), r.width, r.height};
}

void ExpectPlaced(const RectTransform& child, Placed expected) {
    Placed got = PlacedIn(child);
    EXPECT_NEAR(got.left, expected.left, 1e-3f);
    EXPECT_NEAR(got.top, expected.top, 1e-3f);
    EXPECT_NEAR(got.width, expected.width, 1e-3f);
    EXPECT_NEAR(got.height, expected.height, 1e-3f);
}

class LayoutGroupTest : public EngineFixture {
protected:
    // Builds the canvas the rects hang from. The placement test also calls this by hand for each
    // case, after a reset.
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* canvas = GameObject::Create("Canvas", true);
        canvas->AddComponent<engine::Canvas>();
        _canvas = canvas->transform();
    }
    static RectTransform* Rect(const char* name, Transform* parent, float w, float h) {
        GameObject* go = GameObject::Create(name, true);
        auto* rt = static_cast<RectTransform*>(go->transform());
        // The parent comes first and the size second; false keeps the local values instead of
        // holding the rect at its place in the world.
        rt->SetParent(parent, false);
        rt->set_sizeDelta({w, h});
        return rt;
    }

    // Replaced on each SetUp, so rects have to be created after that call.
    Transform* _canvas = nullptr;
};

} // namespace

TEST_F(LayoutGroupTest, GroupsPlaceActiveChildrenByPaddingSpacingAlignmentAndExpansion) {
    struct Case {
        const char* name;
        bool vertical;
        TextAlignment alignment;
        // Each flag is applied to both axes, width and height alike.
        bool control, expand;
        Placed a, b;
    };
    // A 200 x 300 group, padding left 10 right 20 top 5 bottom 15, spacing 4; A is 50 x 40 and
    // B 80 x 60, with an inactive child between them.
    const Case cases[] = {
        {"column top-left",
         true,
         TextAlignment::TopLeft,
         false,
         false,
         {10, 5, 50, 40},
         {10, 49, 80, 60}},
        {"column centred",
         true,
         TextAlignment::Center,
         false,
         false,
         {70, 93, 50, 40},
         {55, 137, 80, 60}},
        {"column controls and expands",
         true,
         TextAlignment::TopLeft,
         true,
         true,
         {10, 5, 170, 138},
         {10, 147, 170, 138}},
        {"row top-left",
         false,
         TextAlignment::TopLeft,
         false,
         false,
         {10, 5, 50, 40},
         {64, 5, 80, 60}},
        {"row bottom-right",
         false,
         TextAlignment::BottomRight,
         false,
         false,
         {46, 245, 50, 40},
         {100, 225, 80, 60}},
        {"row expands without control",
         false,
         TextAlignment::TopLeft,
         false,
         true,
         // the spare 36 goes half to each cell; each child is aligned in its cell's left
         {10, 5, 50, 40},
         {82, 5, 80, 60}},
    };
    // Padding leaves 170 x 280 for the children. Centred column: the children take 40 + 4 + 60 =
    // 104, half of the spare 176 is 88, so A starts at 5 + 88 = 93 and B at 93 + 44 = 137.
    // Controlled and expanded, each gets (280 - 4) / 2 = 138. Bottom-right row: 50 + 4 + 80 = 134
    // leaves 36, so A starts at 10 + 36 = 46, with its top at 300 - 15 - 40 = 245. Expanded row:
    // A's cell is 50 + 18 = 68 wide, so B starts at 10 + 68 + 4 = 82.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Loop::Reset();
        // The fixture has set up once before the test body; after a reset the canvas has to be
        // built again, or the group would have no new parent.
        SetUp();
        RectTransform* group = Rect("Group", _canvas, 200, 300);
        // One branch is cast to the base class because the two component types have no common
        // pointer type for the conditional to take.
        LayoutGroup* layout =
            c.vertical ? static_cast<LayoutGroup*>(
                             group->gameObject()->AddComponent<engine::VerticalLayoutGroup>())
                       : group->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        layout->set_padding({10, 20, 5, 15});
        layout->set_spacing(4);
        layout->set_childAlignment(c.alignment);
        layout->set_childControlWidth(c.control);
        layout->set_childControlHeight(c.control);
        layout->set_childForceExpandWidth(c.expand);
        layout->set_childForceExpandHeight(c.expand);
        RectTransform* a = Rect("A", group, 50, 40);
        // Larger than the group itself, so B would land far off if the inactive child took any
        // room or even one more spacing.
        Rect("Hidden", group, 500, 500)->gameObject()->SetActive(false);
        RectTransform* b = Rect("B", group, 80, 60);
        Step();
        ExpectPlaced(*a, c.a);
        ExpectPlaced(*b, c.b);
    }
}

TEST_F(LayoutGroupTest, AFitterGrowsToItsTextAndAGroupToItsChildren) {
    // A label sized to its text: as wide as the text is drawn, wider for a longer string.
    RectTransform* label = Rect("Label", _canvas, 10, 10);
    Text* text = label->gameObject()->AddComponent<Text>();
    // Without wrapping, the preferred width is that of the whole string and doesn't depend on the
    // 10 the label starts with.
    text->set_wrap(false);
    text->set_fontSize(30);
    text->set_text("Coins");
    auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    // Drawn at scale 1, so the sprite's pixels compare directly with layout units. The null check
    // must stop the test before the sprite is read.
    const engine::Sprite& drawn = engine::TextRenderer::Instance().Rendered(*text, 1.0f);
    ASSERT_NE(drawn, nullptr) << "no font";
    EXPECT_NEAR(label->rect().width, static_cast<float>(drawn->width), 1e-3f);
    EXPECT_NEAR(label->rect().height, static_cast<float>(drawn->height), 1e-3f);
    // Kept for the column below, whose label has the same text and font size and so the same
    // height.
    float oneLine = label->rect().height;
    float shortWidth = label->rect().width;
    text->set_text("Coins and more coins");
    Step();
    EXPECT_GT(label->rect().width, shortWidth);

    // Wrapped at a fixed width, the height grows by whole lines; MinSize of a label is 0.
    fitter->set_horizontalFit(ContentSizeFitter::FitMode::Unconstrained);
    // The width has to be unconstrained for this 80 to last; a preferred-size fit would overwrite
    // it in the next pass.
    label->set_sizeDelta({80, 10});
    text->set_wrap(true);
    Step();
    // More than 2.5 lines high means the text broke into at least three.
    EXPECT_GT(label->rect().height, oneLine * 2.5f);
    fitter->set_verticalFit(ContentSizeFitter::FitMode::MinSize);
    Step();
    EXPECT_EQ(label->rect().height, 0.0f);

    // A column fits its children: padding, a label whose height it controls, then (no longer
    // controlling) a label that fits itself and a fixed spacer, all within one frame.
    RectTransform* column = Rect("Column", _canvas, 300, 10);
    auto* group = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    group->set_padding({0, 0, 8, 12});
    group->set_spacing(5);
    group->set_childForceExpandHeight(false);
    auto* columnFitter = column->gameObject()->AddComponent<ContentSizeFitter>();
    columnFitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* row = Rect("Row", column, 100, 100);
    Text* rowText = row->gameObject()->AddComponent<Text>();
    rowText->set_wrap(false);
    rowText->set_fontSize(30);
    rowText->set_text("Coins");
    Step();
    // A single child has no spacing beside it, so the column is just top padding, label and bottom
    // padding. The row's own height of 100 is replaced by the label's.
    EXPECT_NEAR(column->rect().height, 8 + oneLine + 12, 1e-3f);
    EXPECT_NEAR(row->rect().height, oneLine, 1e-3f);

    // From here the group takes the row's height as it finds it, so the row's own fitter must
    // shrink the 100 to one line before the column is measured. One step has to be enough for
    // both.
    group->set_childControlHeight(false);
    row->set_sizeDelta({100, 100});
    row->gameObject()->AddComponent<ContentSizeFitter>()->set_verticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* spacer = Rect("Spacer", column, 100, 40);
    Step();
    // With two children the spacing of 5 counts once, between them.
    EXPECT_NEAR(column->rect().height, 8 + oneLine + 5 + 40 + 12, 1e-3f);
    ExpectPlaced(*spacer, {0, 8 + oneLine + 5, 300, 40}); // widths are still controlled
}

TEST_F(LayoutGroupTest, SceneFilesSetTheGroupAndFitterFields) {
    auto roots = engine::SceneFile::Build(nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}], "children": [
            {"name": "List", "rect": true, "sizeDelta": [100, 100], "components": [
                {"type": "VerticalLayoutGroup", "padding": {"left": 3, "top": 7}, "spacing": 2,
                 "childAlignment": "Center", "childControlWidth": false,
                 "childForceExpandHeight": false},
                {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]}]}]})"),
                                          "data/scene/Test.json");
    // Find looks below the canvas, the file's single root object.
    GameObject* list = roots[0]->transform()->Find("List")->gameObject();
    auto* group = list->GetComponent<engine::VerticalLayoutGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->padding().left, 3.0f);
    EXPECT_EQ(group->padding().top, 7.0f);
    // Fields the file leaves out keep their defaults: no right padding here, and
    // childControlHeight still on below.
    EXPECT_EQ(group->padding().right, 0.0f);
    EXPECT_EQ(group->spacing(), 2.0f);
    EXPECT_EQ(group->childAlignment(), TextAlignment::Center);
    EXPECT_FALSE(group->childControlWidth());
    EXPECT_TRUE(group->childControlHeight());
    EXPECT_FALSE(group->childForceExpandHeight());
    EXPECT_EQ(list->GetComponent<ContentSizeFitter>()->verticalFit(),
              ContentSizeFitter::FitMode::PreferredSize);
    Step();
    // The list has no children, so its preferred height is padding alone, 7 + 0, and replaces the
    // 100 from the file.
    EXPECT_NEAR(static_cast<RectTransform*>(list->transform())->rect().height, 7.0f, 1e-3f);
}
