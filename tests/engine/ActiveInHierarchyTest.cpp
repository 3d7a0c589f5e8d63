// The cached activeInHierarchy: after every SetActive and SetParent it equals the value the
// flags of the object and its parents give, for every object of the tree.
#include "engine/core/GameObject.h"
#include "fixtures/EngineFixture.h"

#include <array>
#include <functional>
#include <string>

namespace {

using engine::GameObject;

// What the flags say, walking up the parents.
bool ActiveByFlags(const GameObject* o) {
    // The walk starts at the object itself, so the result is true only when its own flag and the
    // flag of each ancestor are on. It ends above the root, where the parent is null.
    for (; o != nullptr; o = o->parentObject()) {
        if (!o->activeSelf()) {
            return false;
        }
    }
    return true;
}

class ActiveInHierarchyTest : public EngineFixture {};

} // namespace

TEST_F(ActiveInHierarchyTest, FollowsSwitchesAndMovesOfTheObjectAndItsAncestors) {
    // root -> a -> b -> c, and a second root r2 -> d.
    struct Tree {
        GameObject *root, *a, *b, *c, *r2, *d;
        // The order is shared with Case::expected: index i must mean the same object in both, so a
        // new object has to be added at the same place in each.
        std::array<GameObject*, 6> all() const { return {root, a, b, c, r2, d}; }
    };
    struct Case {
        std::string name;
        std::function<void(Tree&)> act;
        std::array<bool, 6> expected; // root, a, b, c, r2, d
    };
    const Case cases[] = {
        {"grandparent off",
         [](Tree& t) { t.a->SetActive(false); },
         {true, false, false, false, true, true}},
        {"grandparent off and on",
         [](Tree& t) {
             t.a->SetActive(false);
             t.a->SetActive(true);
         },
         {true, true, true, true, true, true}},
        {"child off under an inactive parent stays off when the parent returns",
         [](Tree& t) {
             // While b is off, c is already inactive, so switching c off changes only its own
             // flag. When b returns, c must be worked out from that flag and not simply follow its
             // parent.
             t.b->SetActive(false);
             t.c->SetActive(false);
             t.b->SetActive(true);
         },
         {true, true, true, false, true, true}},
        {"moved under an inactive parent",
         [](Tree& t) {
             t.r2->SetActive(false);
             // The flag of d is still on; the inactivity comes from r2, one level further up. c
             // moves along with b, so both turn inactive while root and a stay active.
             t.b->transform()->SetParent(t.d->transform());
         },
         {true, true, false, false, false, false}},
        {"moved out from under an inactive parent to the root",
         [](Tree& t) {
             t.a->SetActive(false);
             // A null parent makes b a root of its own. The flags of b and c were never switched
             // off, so both become active again although a stays off.
             t.b->transform()->SetParent(nullptr);
         },
         {true, false, true, true, true, true}},
        {"inactive object moved keeps its own flag",
         [](Tree& t) {
             t.c->SetActive(false);
             // r2 and d are active here, so c can only be inactive through its own flag.
             t.c->transform()->SetParent(t.r2->transform());
         },
         {true, true, true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes before the tree is built, so each case works on objects created after
        // it.
        engine::Loop::Reset();
        Tree t{GameObject::Create("root"), GameObject::Create("a"),  GameObject::Create("b"),
               GameObject::Create("c"),    GameObject::Create("r2"), GameObject::Create("d")};
        t.a->transform()->SetParent(t.root->transform());
        t.b->transform()->SetParent(t.a->transform());
        t.c->transform()->SetParent(t.b->transform());
        t.d->transform()->SetParent(t.r2->transform());
        c.act(t);
        for (size_t i = 0; i < t.all().size(); ++i) {
            SCOPED_TRACE(t.all()[i]->name());
            // The table fixes the expected result by hand, and the walk over the flags then checks
            // the cached value against its definition. A flag that was itself set wrongly would
            // pass the second check but not the first.
            EXPECT_EQ(t.all()[i]->activeInHierarchy(), c.expected[i]);
            EXPECT_EQ(t.all()[i]->activeInHierarchy(), ActiveByFlags(t.all()[i]));
        }
    }
}

TEST_F(ActiveInHierarchyTest, CopiesOfAnInactiveTreeAreInactiveBelowTheirOwnFlag) {
    GameObject* original = GameObject::Create("template");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(original->transform());
    // Only the template's own flag goes off; the child's stays on. The copied child is therefore
    // inactive through the copy alone.
    original->SetActive(false);
    GameObject* parent = GameObject::Create("parent");
    GameObject* copy = GameObject::Instantiate(original, parent->transform());
    GameObject* copiedChild = copy->transform()->GetChild(0)->gameObject();
    // The new parent is active, so this holds only if the copy took over the template's
    // switched-off flag.
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_FALSE(copiedChild->activeInHierarchy());
    // One switch on the copy is enough to activate the child below it, as the child's own flag was
    // copied as on.
    copy->SetActive(true);
    EXPECT_TRUE(copiedChild->activeInHierarchy());
    parent->SetActive(false);
    EXPECT_FALSE(copiedChild->activeInHierarchy());
}
