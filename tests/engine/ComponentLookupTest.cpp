// Component lookups by reflected type id: base classes find derived components, classes without
// their own declaration count as their nearest reflected base, interfaces are found through the
// type's table, and the per-frame cached lookups of GameObject stay equal to GetComponent through
// adds and deferred destroys.
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "fixtures/EngineFixture.h"

#include <utility>
#include <vector>

namespace {

using engine::Component;
using engine::GameObject;

// The root of the small family used for base class lookups. It has its own reflected id, which a
// derived class without a declaration takes over.
class BaseSpy : public Component {
    DEEPSHOT_REFLECT(BaseSpy);
};
class DerivedSpy : public BaseSpy {
    DEEPSHOT_REFLECT(DerivedSpy);
};
// No declaration of its own: it is looked up as a BaseSpy.
class QuietSpy : public BaseSpy {};
// Shares no reflected base with the other spies except Component, so looking for it among them has
// to fail.
class OtherSpy : public Component {
    DEEPSHOT_REFLECT(OtherSpy);
};

// Two interfaces, then a reflected class that adds a third, then one that adds none.
class PressLayoutSpy : public Component,
                       public engine::IPointerDownHandler,
                       public engine::ILayoutElement {
    // One declaration has to cover both interfaces, although each lies at its own offset inside
    // the object.
    DEEPSHOT_REFLECT(PressLayoutSpy);

public:
    // The size marks which class an object was built as: 1 here, 2 for the draggable class, so a
    // call through an interface pointer shows where it landed.
    explicit PressLayoutSpy(float size = 1.0f) : _size(size) {}
    void OnPointerDown(engine::PointerEventData&) override {}
    float minSize(int) const override { return _size; }
    float preferredSize(int) const override { return _size; }
    float flexibleSize(int) const override { return 0.0f; }

private:
    float _size;
};
// Only the drag interface is new here; the press and layout interfaces come from the base and must
// still be found through this class's own type.
class DraggablePressLayoutSpy : public PressLayoutSpy, public engine::IDragHandler {
    DEEPSHOT_REFLECT(DraggablePressLayoutSpy);

public:
    DraggablePressLayoutSpy() : PressLayoutSpy(2.0f) {}
    void OnDrag(engine::PointerEventData&) override {}
};
// Needs no declaration because it adds no interface: what its nearest reflected base knows is
// still complete.
class QuietDraggableSpy : public DraggablePressLayoutSpy {};
// Adds an interface without a declaration of its own: making one does not compile.
class UnreflectedDragSpy : public OtherSpy, public engine::IDragHandler {};

// Checked by the compiler, so a broken rule stops the build. The first class passes because it
// adds no interface; the second fails because its drag interface is missing from the type it would
// be looked up as.
static_assert(engine::detail::InterfacesReflected<QuietDraggableSpy>());
static_assert(!engine::detail::InterfacesReflected<UnreflectedDragSpy>());

class ComponentLookupTest : public EngineFixture {};

} // namespace

TEST_F(ComponentLookupTest, LookupsFindComponentsThroughTheirReflectedBases) {
    GameObject* go = GameObject::Create("spies");
    auto* quiet = go->AddComponent<QuietSpy>();
    auto* derived = go->AddComponent<DerivedSpy>();
    // The first match in the order of adding wins, and a QuietSpy counts as a BaseSpy, so the
    // later DerivedSpy is not returned.
    EXPECT_EQ(go->GetComponent<BaseSpy>(), quiet);
    EXPECT_EQ(go->GetComponent<DerivedSpy>(), derived);
    EXPECT_EQ(go->GetComponent<OtherSpy>(), nullptr);
    EXPECT_EQ(go->GetComponent<engine::Transform>(), go->transform());
    EXPECT_EQ(go->GetComponent<engine::RectTransform>(), nullptr);
    // The transform is a component too and comes before all added ones, so asking for the common
    // base class returns it.
    EXPECT_EQ(go->GetComponent<Component>(), go->transform());

    EXPECT_EQ(derived->As<BaseSpy>(), derived);
    // A QuietSpy shares the id of BaseSpy, which must not make it pass for a sibling class derived
    // from the same base.
    EXPECT_EQ(quiet->As<DerivedSpy>(), nullptr);
    EXPECT_TRUE(quiet->Is<BaseSpy>());
    EXPECT_FALSE(derived->Is<OtherSpy>());

    // The child gets a RectTransform while its parent has a plain one, so the search for
    // RectTransform below has to go down to the child.
    GameObject* child = GameObject::Create("child", true);
    child->transform()->SetParent(go->transform());
    auto* deep = child->AddComponent<DerivedSpy>();
    EXPECT_EQ(child->GetComponentInParent<OtherSpy>(), nullptr);
    // The search starts at the object itself, so the child's own spy is found before the two on
    // the parent.
    EXPECT_EQ(child->GetComponentInParent<BaseSpy>(), deep);
    EXPECT_EQ(go->GetComponentInChildren<engine::RectTransform>(), child->transform());
    std::vector<BaseSpy*> all;
    go->GetComponentsInChildren<BaseSpy>(all);
    // The list holds the object's own matches in the order they were added, then those of the
    // child.
    EXPECT_EQ(all, (std::vector<BaseSpy*>{quiet, derived, deep}));
}

TEST_F(ComponentLookupTest, ComponentsAreAskedForTheInterfacesTheirClassesImplement) {
    GameObject* go = GameObject::Create("handlers", true);
    auto* two = go->AddComponent<PressLayoutSpy>();
    auto* draggable = go->AddComponent<DraggablePressLayoutSpy>();
    auto* quiet = go->AddComponent<QuietDraggableSpy>();
    auto* none = go->AddComponent<OtherSpy>();
    auto* button = go->AddComponent<engine::Button>();
    auto* text = go->AddComponent<engine::Text>();
    struct Case {
        const char* what;
        Component* component;
        engine::IPointerDownHandler* down;
        engine::ILayoutElement* layout;
        engine::IDragHandler* drag;
        engine::IPointerClickHandler* click;
    };
    // The compiler converts each concrete pointer to the interface type while filling this table,
    // which moves the address to that interface's part of the object. The lookups below start from
    // a plain Component pointer and have to arrive at the same addresses, so a table with a wrong
    // offset fails even where the interface is found.
    const Case cases[] = {
        {"two interfaces", two, two, two, nullptr, nullptr},
        {"derived, adds one", draggable, draggable, draggable, draggable, nullptr},
        {"derived, unreflected", quiet, quiet, quiet, quiet, nullptr},
        {"none", none, nullptr, nullptr, nullptr, nullptr},
        {"Button", button, button, nullptr, nullptr, button},
        {"Text", text, nullptr, text, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.component->AsInterface<engine::IPointerDownHandler>(), c.down);
        EXPECT_EQ(c.component->AsInterface<engine::ILayoutElement>(), c.layout);
        // The const overload has to give the same answer as the one above.
        EXPECT_EQ(std::as_const(*c.component).AsInterface<engine::ILayoutElement>(), c.layout);
        EXPECT_EQ(c.component->AsInterface<engine::IDragHandler>(), c.drag);
        EXPECT_EQ(c.component->AsInterface<engine::IPointerClickHandler>(), c.click);
    }
    // The pointer is the right part of the object: calls land in its own class.
    EXPECT_EQ(two->AsInterface<engine::ILayoutElement>()->minSize(0), 1.0f);
    // The value 2 comes from the constructor of the draggable class, so the call went through two
    // levels of inheritance to the right object.
    EXPECT_EQ(quiet->AsInterface<engine::ILayoutElement>()->minSize(0), 2.0f);
}

TEST_F(ComponentLookupTest, UiClassesAreTheirBasesWithoutRtti) {
    GameObject* go = GameObject::Create("ui", true);
    auto* text = go->AddComponent<engine::Text>();
    auto* image = go->AddComponent<engine::Image>();
    auto* group = go->AddComponent<engine::HorizontalLayoutGroup>();
    // Text and Image are both graphics; the Text was added first, so it is the one found.
    EXPECT_EQ(go->GetComponent<engine::Graphic>(), text);
    EXPECT_EQ(go->GetComponent<engine::Image>(), image);
    EXPECT_EQ(go->GetComponent<engine::LayoutGroup>(), group);
    // Both layout groups derive from LayoutGroup, but being siblings they must not be taken for
    // each other.
    EXPECT_EQ(go->GetComponent<engine::VerticalLayoutGroup>(), nullptr);
    EXPECT_EQ(go->rectTransform(), go->transform());
    // An object without a RectTransform gives null here, not its plain transform cast to the wrong
    // type.
    EXPECT_EQ(GameObject::Create("plain")->rectTransform(), nullptr);
}

TEST_F(ComponentLookupTest, CachedLookupsFollowAddsAndDeferredDestroys) {
    GameObject* go = GameObject::Create("ui", true);
    // Compares each cached accessor with a fresh lookup. It is called after every change, because
    // a cache can only go stale once it has been filled.
    auto expectCaches = [go] {
        EXPECT_EQ(go->canvas(), go->GetComponent<engine::Canvas>());
        EXPECT_EQ(go->rectMask2D(), go->GetComponent<engine::RectMask2D>());
        EXPECT_EQ(go->graphic(), go->GetComponent<engine::Graphic>());
        EXPECT_EQ(go->layoutGroup(), go->GetComponent<engine::LayoutGroup>());
        EXPECT_EQ(go->contentSizeFitter(), go->GetComponent<engine::ContentSizeFitter>());
    };
    // Fills the caches while the object has none of these components, so a remembered null must
    // give way when they are added below.
    expectCaches();
    EXPECT_EQ(go->graphic(), nullptr);

    auto* canvas = go->AddComponent<engine::Canvas>();
    auto* mask = go->AddComponent<engine::RectMask2D>();
    // The Image goes in before the Text, so it is the graphic found first and the Text is left to
    // take over once it is destroyed.
    auto* image = go->AddComponent<engine::Image>();
    auto* text = go->AddComponent<engine::Text>();
    auto* group = go->AddComponent<engine::VerticalLayoutGroup>();
    auto* fitter = go->AddComponent<engine::ContentSizeFitter>();
    expectCaches();
    EXPECT_EQ(go->canvas(), canvas);
    EXPECT_EQ(go->rectMask2D(), mask);
    EXPECT_EQ(go->graphic(), image);
    EXPECT_EQ(go->layoutGroup(), group);
    EXPECT_EQ(go->contentSizeFitter(), fitter);

    // A queued destroy hides the component at once; the next one of its kind takes its place.
    engine::Destroy(image);
    engine::Destroy(mask);
    engine::Destroy(fitter);
    expectCaches();
    EXPECT_EQ(go->graphic(), text);
    // There was only one mask, so nothing takes its place.
    EXPECT_EQ(go->rectMask2D(), nullptr);
    // The frame carries out the queued destroys. The cached answers have to stay the same as
    // before it, without pointing at components that are now gone.
    Step();
    expectCaches();
    EXPECT_EQ(go->graphic(), text);
    EXPECT_EQ(go->canvas(), canvas);

    auto* copy = GameObject::Instantiate(go);
    // The copy has to look up its own components. Its graphic is a Text because the source's Image
    // was already destroyed, and a cache carried over from the source would show up as the
    // source's canvas below.
    EXPECT_EQ(copy->graphic(), copy->GetComponent<engine::Text>());
    EXPECT_NE(copy->graphic(), nullptr);
    EXPECT_NE(copy->canvas(), canvas);
    EXPECT_EQ(copy->canvas(), copy->GetComponent<engine::Canvas>());
}
