// Calls that would break the object store or the hierarchy are refused in every build: the
// store, the walk and the tree stay as they were, and the refusal reaches the log-message event.
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/platform/Application.h"
#include "fixtures/ErrorLogFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::ObjectStore;

class Awakened : public engine::Component {
public:
    bool awoken = false;
    void Awake() override { awoken = true; }
};

// Destroys its victim and forces a flush from inside Update.
class FlushInUpdate : public engine::Component {
public:
    engine::Ref<GameObject> victim;
    bool victimLivedThroughTheWalk = false;
    int updates = 0;
    void Update() override {
        ++updates;
        engine::Destroy(victim.get());
        ObjectStore::FlushDestroyed();
        victimLivedThroughTheWalk = static_cast<bool>(victim);
    }
};

class ObjectStoreGuardTest : public ErrorLogFixture {};

} // namespace

TEST_F(ObjectStoreGuardTest, RefusedCallsLeaveTheStoreIntactAndAreLogged) {
    struct Case {
        std::string expectedLog;
        // Makes the refused call, then checks that nothing changed.
        std::function<void()> run;
    };
    const Case cases[] = {
        {"destroy flush during a walk",
         [] {
             GameObject* victim = GameObject::Create("victim");
             engine::Ref<GameObject> ref(victim);
             auto* flusher = GameObject::Create("flusher")->AddComponent<FlushInUpdate>();
             flusher->victim = ref;
             GameObject* bystander = GameObject::Create("bystander");
             auto* later = bystander->AddComponent<Awakened>();
             engine::Ref<Awakened> laterRef(later);
             EngineFixture::Step();
             EXPECT_TRUE(flusher->victimLivedThroughTheWalk);
             EXPECT_EQ(flusher->updates, 1);
             EXPECT_FALSE(ref); // gone at the frame's own flush
             EXPECT_TRUE(laterRef);
         }},
        {"a Transform cannot be destroyed",
         [] {
             GameObject* go = GameObject::Create("kept");
             engine::Ref<engine::Transform> transform(go->transform());
             engine::Destroy(go->transform());
             EngineFixture::Step();
             EXPECT_TRUE(transform);
             EXPECT_EQ(go->GetComponent<engine::Transform>(), go->transform());
         }},
        {"SetParent would make a cycle",
         [] {
             GameObject* parent = GameObject::Create("parent");
             GameObject* child = GameObject::Create("child");
             child->transform()->SetParent(parent->transform());
             parent->transform()->SetParent(child->transform());
             EXPECT_EQ(parent->transform()->parent(), nullptr);
             EXPECT_EQ(child->transform()->parent(), parent->transform());
             EXPECT_EQ(ObjectStore::Roots(),
                       (std::vector<engine::Transform*>{parent->transform()}));
         }},
        {"EndBatch without BeginBatch",
         [] {
             ObjectStore::EndBatch();
             // The batch count did not go below zero: a batch still holds back Awake.
             ObjectStore::BeginBatch();
             auto* held = GameObject::Create("held")->AddComponent<Awakened>();
             EXPECT_FALSE(held->awoken);
             ObjectStore::EndBatch();
             EXPECT_TRUE(held->awoken);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedLog);
        SetUp(); // a clean engine, and a listener, per case
        _errors.clear();
        c.run();
        EXPECT_EQ(_errors, (std::vector<std::string>{c.expectedLog}));
    }
}
