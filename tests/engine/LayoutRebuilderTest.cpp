// Layout runs only where something changed: a frame without changes does no layout work, each
// kind of change (a rect, a text, the child list, an active flag, a group or fitter setting)
// lays its layout root out again, and what the queued pass leaves equals a whole pass.
#include "engine/ui/LayoutRebuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "fixtures/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::ContentSizeFitter;
using engine::GameObject;
using engine::LayoutRebuilder;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::Vector2;

struct Placement {
    std::string name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Compares the floats exactly, with no tolerance: a second pass over an unchanged layout must
    // give the very same values.
    bool operator==(const Placement&) const = default;
};

// Writes a parent before its children and children in sibling order, so two snapshots match just
// when the order of the tree does too. Each transform under t must be a RectTransform, since the
// cast isn't checked.
void Snapshot(const Transform& t, std::vector<Placement>& out) {
    const auto& rt = static_cast<const RectTransform&>(t);
    out.push_back({t.gameObject()->name(), rt.anchorMin(), rt.anchorMax(), rt.pivot(),
                   rt.anchoredPosition(), rt.sizeDelta()});
    for (const Transform* child : t.children()) {
        Snapshot(*child, out);
    }
}

class LayoutRebuilderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* canvas = GameObject::Create("Canvas", true);
        canvas->AddComponent<engine::Canvas>();
        _canvas = static_cast<RectTransform*>(canvas->transform());
        // A column sized to its rows, each row a label; beside it a label in no layout.
        _column = Rect("Column", _canvas, 300, 10);
        _group = _column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
        _group->set_childForceExpandHeight(false);
        _fitter = _column->gameObject()->AddComponent<ContentSizeFitter>();
        _fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (const char* name : {"Row1", "Row2", "Row3"}) {
            _rows.push_back(Row(name));
        }
        _loose = Rect("Loose", _canvas, 100, 40);
        _looseText = _loose->gameObject()->AddComponent<Text>();
        // Lays out the new tree, so that each test starts with its first layout already done.
        Step();
    }
    static RectTransform* Rect(const char* name, Transform* parent, float w, float h) {
        GameObject* go = GameObject::Create(name, true);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetParent(parent, false);
        rt->set_sizeDelta({w, h});
        return rt;
    }
    RectTransform* Row(const char* name) {
        // Needs _column to be set. The 100 x 100 is a starting size; the column's group controls
        // it from the next pass on.
        RectTransform* row = Rect(name, _column, 100, 100);
        Text* text = row->gameObject()->AddComponent<Text>();
        text->set_fontSize(30);
        text->set_text(name);
        return row;
    }
    // Layout roots laid out by one frame.
    static uint64_t RebuildsInAFrame() {
        // The counter isn't reset between frames, so the difference is what counts.
        uint64_t before = LayoutRebuilder::rebuildCount();
        Step();
        return LayoutRebuilder::rebuildCount() - before;
    }
    // Whether a whole pass over the canvas would move anything the queued passes left.
    bool WholePassAgrees() const {
        std::vector<Placement> queued, whole;
        // Must be taken before Rebuild, which lays the canvas out for real. After this call the
        // tree holds the whole pass's result, so a failed comparison can't be repeated by calling
        // again.
        Snapshot(*_canvas, queued);
        LayoutRebuilder::Rebuild(*_canvas);
        Snapshot(*_canvas, whole);
        return queued == whole;
    }

    RectTransform* _canvas = nullptr;
    RectTransform* _column = nullptr;
    engine::LayoutGroup* _group = nullptr;
    ContentSizeFitter* _fitter = nullptr;
    // Destroying or reparenting a row doesn't change this list: indexes stay as they are, and a
    // destroyed row's pointer must not be used again.
    std::vector<RectTransform*> _rows;
    RectTransform* _loose = nullptr;
    Text* _looseText = nullptr;
};

} // namespace

TEST_F(LayoutRebuilderTest, AFrameWithoutChangesDoesNoLayoutWork) {
    EXPECT_TRUE(WholePassAgrees());
    EXPECT_EQ(RebuildsInAFrame(), 0u);
    // A forced update must not leave anything queued for the next frame.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(RebuildsInAFrame(), 0u);
    // Setting what is already there is no change; neither is a label or a move no layout reads.
    _rows[0]->set_sizeDelta(_rows[0]->sizeDelta());
    // "Row1" is the text SetUp gave this row, so the setter is called with an equal value.
    _rows[0]->gameObject()->GetComponent<Text>()->set_text("Row1");
    _rows[1]->gameObject()->SetActive(true);
    _looseText->set_text("Score 120");
    _loose->set_anchoredPosition({30, 40});
    _column->set_anchoredPosition({0, 200});
    // One count covers all six calls above, so a failure here doesn't say which of them queued
    // work.
    EXPECT_EQ(RebuildsInAFrame(), 0u);
}

TEST_F(LayoutRebuilderTest, EachKindOfChangeLaysItsLayoutOutAgain) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases share one tree and run in this order, with no reset. "Activated" needs the row
    // that "deactivated" hid, and "group enabled" undoes the case before it. After "child
    // destroyed" the pointer in _rows[1] is stale, so a case that uses that row belongs above it.
    const Case cases[] = {
        {"text",
         [this] { _rows[1]->gameObject()->GetComponent<Text>()->set_text("A longer row"); }},
        {"font size", [this] { _rows[1]->gameObject()->GetComponent<Text>()->set_fontSize(50); }},
        {"label disabled",
         [this] { _rows[1]->gameObject()->GetComponent<Text>()->set_enabled(false); }},
        {"size",
         [this] {
             // The width is what changes for good; the height of 10 is overwritten by the fitter.
             _column->set_sizeDelta({200, 10});
         }},
        {"anchors",
         [this] {
             _column->set_anchorMax({0.8f, 0.5f});
         }},
        {"pivot",
         [this] {
             _rows[2]->set_pivot({0, 1});
         }},
        {"a group's child moved",
         [this] {
             // The group owns its children's positions, so the layout runs again and puts the row
             // back in its place.
             _rows[0]->set_anchoredPosition({40, -70});
         }},
        {"deactivated", [this] { _rows[0]->gameObject()->SetActive(false); }},
        {"activated", [this] { _rows[0]->gameObject()->SetActive(true); }},
        {"sibling order", [this] { _rows[2]->SetAsFirstSibling(); }},
        {"child added", [this] { _rows.push_back(Row("Row4")); }},
        {"child destroyed", [this] { engine::Destroy(_rows[1]->gameObject()); }},
        {"reparented", [this] { _rows[0]->SetParent(_canvas, false); }},
        {"spacing", [this] { _group->set_spacing(12); }},
        {"group disabled", [this] { _group->set_enabled(false); }},
        {"group enabled", [this] { _group->set_enabled(true); }},
        {"fit mode", [this] { _fitter->set_verticalFit(ContentSizeFitter::FitMode::MinSize); }},
        {"screen size",
         [this] {
             _canvas->gameObject()->GetComponent<engine::Canvas>()->UpdateLayout(1080, 1920);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the change, so layout done directly inside the change counts as well as
        // layout queued for the step.
        const uint64_t before = LayoutRebuilder::rebuildCount();
        c.change();
        Step();
        // At least one, because a single change may touch more than one layout root.
        EXPECT_GE(LayoutRebuilder::rebuildCount() - before, 1u);
        EXPECT_TRUE(WholePassAgrees());
        // The queue must be empty again: neither the change nor the whole pass just made may cause
        // work in the following frame.
        EXPECT_EQ(RebuildsInAFrame(), 0u);
    }
}

TEST_F(LayoutRebuilderTest, WhatChangesWhileHiddenIsLaidOutWhenShown) {
    // Changed under an inactive parent or a disabled canvas: nothing is laid out then, all of it
    // once shown.
    _column->gameObject()->SetActive(false);
    // Uses up whatever hiding the column queued, so the count below covers just the edits made
    // while it is hidden.
    Step();
    _rows[1]->gameObject()->GetComponent<Text>()->set_text("Written while hidden, and long");
    _group->set_spacing(20);
    EXPECT_EQ(RebuildsInAFrame(), 0u);
    _column->gameObject()->SetActive(true);
    // This frame has to pick up both the text and the spacing written while the column was hidden.
    EXPECT_GE(RebuildsInAFrame(), 1u);
    EXPECT_TRUE(WholePassAgrees());

    auto* canvas = _canvas->gameObject()->GetComponent<engine::Canvas>();
    canvas->set_enabled(false);
    // A child's size and the fitter's mode change this time, so the disabled canvas is tested with
    // other kinds of change than the inactive parent was.
    _rows[2]->set_sizeDelta({50, 50});
    _fitter->set_verticalFit(ContentSizeFitter::FitMode::Unconstrained);
    EXPECT_EQ(RebuildsInAFrame(), 0u);
    canvas->set_enabled(true);
    Step();
    // Here just the result is checked, not how many roots were laid out to reach it.
    EXPECT_TRUE(WholePassAgrees());
}
