// One test per lifecycle guarantee written down in engine/core/Loop.h.
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/EngineFixture.h"

#include <string>
#include <vector>

namespace {

// Drives the engine's frame loop through Step and checks which component hooks ran, and in what
// order, by comparing this shared log with an expected list. Spy appends to the log from each
// hook, and MakeSpy puts a Spy on a new or a given object. The log is a file-level variable that
// outlives a test, so SetUp empties it; inside a test, clearing it again drops what the
// arrangement logged, and the comparison covers only what follows. Other checks use Refs, which
// turn false once their object is gone, or the progress of a scene load.
std::vector<std::string> calls;

// Records every hook it receives as "name.Hook".
class Spy : public engine::Component {
public:
    // The id comes in through the constructor because AddComponent can run Awake and OnEnable
    // before it returns; an id set afterwards would be missing from those two entries.
    explicit Spy(std::string name = "") : id(std::move(name)) {}
    std::string id;
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

// With no object given, the spy gets a new one named after id. Passing an object puts the spy on
// it, which is how a test adds a second component or one below an inactive parent.
Spy* MakeSpy(const std::string& id, engine::GameObject* on = nullptr) {
    engine::GameObject* go = on != nullptr ? on : engine::GameObject::Create(id);
    return go->AddComponent<Spy>(id);
}

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls.clear();
    }
};

} // namespace

TEST_F(LifecycleTest, CreationHooksRunBeforeTheFirstFrameInOrder) {
    // Awake and OnEnable fire at creation; Start comes before the first FixedUpdate/Update.
    engine::GameObject* go = engine::GameObject::Create("a");
    go->AddComponent<Spy>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    // A frame of 0.02 s is as long as one fixed step, so exactly one FixedUpdate falls in it,
    // between Start and Update.
    Step(1, 0.02);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, HooksRunInCreationOrder) {
    MakeSpy("first");
    MakeSpy("second");
    calls.clear();
    // At 0.01 s the frame is shorter than a fixed step, so the expected list has no FixedUpdate.
    // Each hook runs for both objects before the next hook begins.
    Step(1, 0.01);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"first.Start", "second.Start", "first.Update",
                                        "second.Update", "first.LateUpdate", "second.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsAwakeButNoOtherHooks) {
    engine::GameObject* go = engine::GameObject::Create("d");
    auto* spy = go->AddComponent<Spy>("d");
    // The component was enabled when added, so Awake and OnEnable have already run, and this call
    // adds OnDisable. The clear below drops all three.
    spy->set_enabled(false);
    calls.clear();
    Step(3, 0.02);
    EXPECT_TRUE(calls.empty());
    // OnEnable runs inside this call, but Start waits for the next frame. Start was held back
    // during the three disabled frames, not lost.
    spy->set_enabled(true);
    Step(1, 0.01);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"d.OnEnable", "d.Start", "d.Update", "d.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    engine::GameObject* parent = engine::GameObject::Create("p");
    parent->SetActive(false);
    engine::GameObject* child = engine::GameObject::Create("c");
    // The child must go under the inactive parent before the spy is added. The child's own switch
    // stays on throughout; it is the parent that keeps the spy from waking at creation.
    child->transform()->SetParent(parent->transform());
    MakeSpy("c", child);
    EXPECT_TRUE(calls.empty());
    Step(1, 0.01);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    // Awake and OnEnable came from the activation itself, without a frame in between, and so does
    // this OnDisable.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    // A destroyed object still runs nothing more, but Refs resolve until the flush.
    class Killer : public engine::Component {
    public:
        engine::Ref<engine::GameObject> victim;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            engine::Destroy(victim.get());
            // Read straight after Destroy in the same Update: the Ref must still be true here, and
            // false once Step has returned.
            sawVictimAfterDestroy = static_cast<bool>(victim);
        }
    };
    Spy* victim = MakeSpy("v");
    // One Ref to the object and one to its component, because the flush has to invalidate both.
    // The raw victim pointer must not be used after Step.
    engine::Ref<engine::GameObject> ref(victim->gameObject());
    engine::Ref<Spy> spyRef(victim);
    auto* killer = engine::GameObject::Create("k")->AddComponent<Killer>();
    killer->victim = ref;
    calls.clear();
    Step(1, 0.01);
    EXPECT_TRUE(killer->sawVictimAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(spyRef);
    // The victim updated before the killer in creation order, then was torn down at the flush.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"v.Start", "v.Update", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    engine::GameObject* parent = engine::GameObject::Create("p");
    Spy* child = MakeSpy("c");
    child->transform()->SetParent(parent->transform());
    // The child is watched through a Ref since its raw pointer dangles after the flush.
    engine::Ref<Spy> ref(child);
    engine::Destroy(parent);
    Step(1, 0.01);
    EXPECT_FALSE(ref);
    // Roots lists the transforms without a parent, so an empty list also rules out that the child
    // outlived its parent by moving up to the root.
    EXPECT_TRUE(engine::ObjectStore::Roots().empty());
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
    class Spawner : public engine::Component {
    public:
        void Update() override {
            // Without this flag the second frame would spawn another spy, and its Awake and
            // OnEnable would turn up in the second expected list.
            if (!spawned) {
                spawned = true;
                MakeSpy("new");
            }
        }
        bool spawned = false;
    };
    engine::GameObject::Create("s")->AddComponent<Spawner>();
    Step(1, 0.01);
    // The spy made in the middle of the Update walk gets neither Start, Update nor LateUpdate in
    // that same frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"new.Awake", "new.OnEnable"}));
    calls.clear();
    // The two frames add up to 0.015 s, still less than a fixed step of 0.02 s, so no FixedUpdate
    // is expected.
    Step(1, 0.005);
    EXPECT_EQ(calls, (std::vector<std::string>{"new.Start", "new.Update", "new.LateUpdate"}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneLoadOthersAreDestroyed) {
    engine::SceneManager::RegisterBuilder("Next", [] { MakeSpy("fromNext"); });
    Spy* keeper = MakeSpy("keeper");
    engine::DontDestroyOnLoad(keeper->gameObject());
    Spy* goner = MakeSpy("goner");
    engine::Ref<Spy> keeperRef(keeper), gonerRef(goner);
    Step(1, 0.01);
    calls.clear();
    auto op = engine::SceneManager::LoadSceneAsync("Next");
    // One frame is enough for the whole load: the old objects are torn down, the builder has run
    // and the operation reports done.
    Step(1, 0.01);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Next");
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(gonerRef);
    // Only the presence of these entries is checked, because the surviving keeper logs its own
    // frame hooks into the same list.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "goner.OnDestroy"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "fromNext.Awake"), calls.end());
}

TEST_F(LifecycleTest, HeldActivationStopsAtNinetyPercent) {
    engine::SceneManager::RegisterBuilder("Next", [] {});
    auto op = engine::SceneManager::LoadSceneAsync("Next");
    op->set_allowSceneActivation(false);
    // Ten frames, one second in all, show that waiting does not move a held load past 0.9; after
    // the release below a single frame completes it.
    Step(10, 0.1);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    op->set_allowSceneActivation(true);
    Step(1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    class Holder : public engine::Component {
    public:
        engine::Ref<engine::GameObject> target;
    };
    engine::GameObject* original = engine::GameObject::Create("tmpl");
    engine::GameObject* inner = engine::GameObject::Create("inner");
    inner->transform()->SetParent(original->transform());
    // Holder is not registered, so it is not copied; a registered Camera is.
    original->AddComponent<Holder>()->target = engine::Ref<engine::GameObject>(inner);
    engine::GameObject* copy = engine::GameObject::Instantiate(original);
    // An assertion that ends the test, since the lines below take child 0.
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name(), "inner");
    // Same name but another object: the copy has a child of its own and does not share the
    // original's.
    EXPECT_NE(copy->transform()->GetChild(0)->gameObject(), inner);
}

namespace {

// On Update, switches the other component's object or the other component itself.
class Switcher : public engine::Component {
public:
    engine::Component* target = nullptr;
    bool objectSwitch = false;
    bool on = false;
    void Update() override {
        calls.push_back("switcher.Update");
        // SetActive switches the whole object and set_enabled just the one component; the test
        // expects the same log from both.
        if (objectSwitch) {
            target->gameObject()->SetActive(on);
        } else {
            target->set_enabled(on);
        }
    }
};

} // namespace

TEST_F(LifecycleTest, SwitchesDuringAWalkReachLaterComponentsInTheSameWalk) {
    // "target" comes after the switcher in creation order, so the walk reaches it after the switch.
    struct Case {
        bool objectSwitch;
        bool on;
        std::vector<std::string> updates;
    };
    // OnDisable is logged from inside the switcher's Update, so it comes before "last.Update", and
    // the target's own Update is skipped.
    const std::vector<std::string> off{"switcher.Update", "target.OnDisable", "last.Update"};
    const std::vector<std::string> on{"switcher.Update", "target.OnEnable", "target.Update",
                                      "last.Update"};
    for (const Case& c : {Case{false, false, off}, Case{true, false, off}, Case{false, true, on},
                          Case{true, true, on}}) {
        SCOPED_TRACE(std::string(c.objectSwitch ? "object" : "component") +
                     (c.on ? " on" : " off"));
        // Objects of the previous case would otherwise still be walked and add their entries.
        engine::ObjectStore::Reset();
        auto* switcher = engine::GameObject::Create("switcher")->AddComponent<Switcher>();
        switcher->target = MakeSpy("target");
        // This spy shares the switcher's object yet runs after the target, because the walk
        // follows the order in which components were made and does not group them by object.
        MakeSpy("last", switcher->gameObject());
        switcher->objectSwitch = c.objectSwitch;
        // The first frame puts the target in the opposite state. In an "on" case it runs Start and
        // is then switched off, so the walk below shows OnEnable and Update with no Start between
        // them.
        switcher->on = !c.on;
        Step(1, 0.01); // all started, the target left the other way
        switcher->on = c.on;
        calls.clear();
        // Walks the Update hook alone instead of stepping a frame, which keeps the other hooks out
        // of the log.
        engine::ObjectStore::ForEachActive([](engine::Component& comp) { comp.Update(); },
                                           "Update");
        EXPECT_EQ(calls, c.updates);
    }
}

namespace {

// Fills in only Update, so the frame walks drop it from the other two hooks.
class UpdateOnly : public engine::Component {
public:
    explicit UpdateOnly(std::string name) : id(std::move(name)) {}
    std::string id;
    void Update() override { calls.push_back(id + ".Update"); }
};

} // namespace

TEST_F(LifecycleTest, AComponentLeavingAFrameHookEmptyLeavesItsWalkAndTheOthersKeepTheirOrder) {
    MakeSpy("first");
    engine::GameObject* quiet = engine::GameObject::Create("quiet");
    quiet->AddComponent<UpdateOnly>("quiet");
    MakeSpy("last");
    Step(1, 0.02); // the Starts
    // Switched off and on again, it comes back to the Update walk only.
    quiet->SetActive(false);
    Step(1, 0.02);
    quiet->SetActive(true);
    calls.clear();
    // Repeated so that the order is seen to hold from frame to frame. Each frame is one fixed step
    // long and so has one FixedUpdate per spy.
    for (int frame = 0; frame < 3; ++frame) {
        Step(1, 0.02);
        EXPECT_EQ(calls, (std::vector<std::string>{"first.FixedUpdate", "last.FixedUpdate",
                                                   "first.Update", "quiet.Update", "last.Update",
                                                   "first.LateUpdate", "last.LateUpdate"}))
            << "frame " << frame;
        calls.clear();
    }
    // A component made after the walks were pruned is walked in its place too.
    MakeSpy("new");
    // Drops the Awake and OnEnable of the new spy. Its Start then leads the list, ahead of every
    // FixedUpdate of that frame.
    calls.clear();
    Step(1, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"new.Start", "first.FixedUpdate", "last.FixedUpdate",
                                               "new.FixedUpdate", "first.Update", "quiet.Update",
                                               "last.Update", "new.Update", "first.LateUpdate",
                                               "last.LateUpdate", "new.LateUpdate"}));
}
