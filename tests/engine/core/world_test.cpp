// Object lifecycle in a world stepped by hand: creation, start, update, destroy.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

using engine::GameObject;
using engine::Ref;
using engine::World;
using enginetest::Recorder;

namespace {
void Step(World& w) {
    enginetest::StepWorld(w);
}
}  // namespace

TEST(World, AwakeOnAddStartBeforeFirstUpdateInCreationOrder) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World w;
    auto& a = w.CreateObject("a");
    a.AddComponent<Recorder>(log);
    auto& b = w.CreateObject("b");
    b.AddComponent<Recorder>(log);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    log.clear();
    Step(w);
    Step(w);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                             "a.Update", "b.Update"}));
}

TEST(World, BuildHoldsAwakeUntilTheBuildEnds) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World w;
    w.BeginBuild();
    auto& a = w.CreateObject("a");
    a.AddComponent<Recorder>(log);
    auto& b = w.CreateObject("b", &a);
    b.AddComponent<Recorder>(log);
    EXPECT_TRUE(log.empty());
    w.EndBuild();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST(World, InactiveObjectAwakesWhenActivatedAndSkipsUpdate) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World w;
    auto& a = w.CreateObject("a");
    a.SetActive(false);
    a.AddComponent<Recorder>(log);
    Step(w);
    EXPECT_TRUE(log.empty());
    a.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step(w);
    a.SetActive(false);
    Step(w);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                             "a.OnDisable"}));
}

namespace {
// Switches other objects on or off from its Update, as a pool or a director does.
struct Switcher : engine::Component {
    std::vector<std::pair<GameObject*, bool>> actions;
    void Update() override {
        for (auto [o, on] : actions) o->SetActive(on);
    }
};
}  // namespace

// Whoever an Update switches on later in creation order still updates in that step, whoever
// it switches off does not, and nothing updates twice, in either order of creation.
TEST(World, UpdatesFollowSwitchesMadeByEarlierUpdatesInTheSameStep) {
    std::vector<std::string> log;
    World w;
    auto& early = w.CreateObject("early");
    early.AddComponent<Recorder>(log);
    auto& director = w.CreateObject("director").AddComponent<Switcher>();
    auto& later = w.CreateObject("later");
    later.AddComponent<Recorder>(log);
    auto& gone = w.CreateObject("gone");
    gone.AddComponent<Recorder>(log);
    Step(w);  // everyone started
    later.SetActive(false);
    log.clear();
    director.actions = {{&later, true}, {&gone, false}, {&early, false}};
    Step(w);
    EXPECT_EQ(log, (std::vector<std::string>{"early.Update", "later.OnEnable", "gone.OnDisable",
                                             "early.OnDisable", "later.Update"}));
    log.clear();
    director.actions = {{&early, true}};  // switched on, but before the director: next step
    Step(w);
    EXPECT_EQ(log, (std::vector<std::string>{"early.OnEnable", "later.Update"}));
}

// The stored "active in hierarchy" follows activation and re-parenting through a subtree.
TEST(World, ActiveInHierarchyFollowsActivationAndReparenting) {
    World w;
    auto& off = w.CreateObject("off");
    off.SetActive(false);
    auto& on = w.CreateObject("on");
    auto& child = w.CreateObject("child", &on);
    auto& grandchild = w.CreateObject("grandchild", &child);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool child, grandchild;
    };
    const Case cases[] = {
        {"start", [] {}, true, true},
        {"moved under an inactive parent", [&] { child.SetParent(&off); }, false, false},
        {"the parent switched on", [&] { off.SetActive(true); }, true, true},
        {"itself switched off", [&] { child.SetActive(false); }, false, false},
        {"moved back while off", [&] { child.SetParent(&on); }, false, false},
        {"itself on again", [&] { child.SetActive(true); }, true, true},
        {"the root switched off", [&] { on.SetActive(false); }, false, false},
        {"grandchild moved to the top", [&] { grandchild.SetParent(nullptr); }, false, true},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(child.activeInHierarchy(), c.child) << c.what;
        EXPECT_EQ(grandchild.activeInHierarchy(), c.grandchild) << c.what;
    }
}

TEST(World, DestroyIsDeferredToTheEndOfTheStepAndHarmlessTwice) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World w;
    auto& a = w.CreateObject("a");
    a.AddComponent<Recorder>(log);
    auto& child = w.CreateObject("child", &a);
    Ref<GameObject> ref(&a), childRef(&child);
    Step(w);
    log.clear();
    w.Destroy(&a);
    w.Destroy(&a);
    EXPECT_TRUE(ref);  // still there until the step ends
    w.FlushDestroys();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    w.Destroy(ref);  // already gone
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(World, DestroyAfterDelayWaitsEngineSeconds) {
    World w;
    auto& a = w.CreateObject("a");
    Ref<GameObject> ref(&a);
    w.Destroy(&a, 0.5f);
    w.Destroy(&a, 0.1f);  // an earlier second request wins; repeating is harmless
    for (int i = 0; i < 5; ++i) Step(w);
    EXPECT_TRUE(ref);
    Step(w);  // 6 steps = 0.1 s
    EXPECT_FALSE(ref);
    for (int i = 0; i < 40; ++i) Step(w);
}

TEST(World, FindByNameTagAndTypeSeesActiveObjectsOnly) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World w;
    auto& a = w.CreateObject("Thing");
    a.tag = "Enemy";
    a.AddComponent<Recorder>(log);
    auto& b = w.CreateObject("Thing");
    b.tag = "Enemy";
    EXPECT_EQ(w.Find("Thing"), &a);
    EXPECT_EQ(w.FindWithTag("Enemy"), &a);
    EXPECT_EQ(w.FindAllWithTag("Enemy").size(), 2u);
    EXPECT_NE(w.FindObjectOfType<Recorder>(), nullptr);
    a.SetActive(false);
    EXPECT_EQ(w.Find("Thing"), &b);
    EXPECT_EQ(w.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(w.Find("Nothing"), nullptr);
}

TEST(World, ComponentsInChildrenSkipInactiveAndKeepHierarchyOrder) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World w;
    auto& row = w.CreateObject("row");
    auto& l0 = w.CreateObject("l0", &row);
    auto& group = w.CreateObject("group", &row);
    auto& l1 = w.CreateObject("l1", &group);
    auto& hidden = w.CreateObject("hidden", &group);
    auto& l2 = w.CreateObject("l2", &row);
    for (GameObject* o : {&l2, &l1, &hidden, &l0})
        o->AddComponent<Recorder>(log);  // created out of order
    hidden.SetActive(false);
    auto found = row.GetComponentsInChildren<Recorder>();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->gameObject().name, "l0");
    EXPECT_EQ(found[1]->gameObject().name, "l1");
    EXPECT_EQ(found[2]->gameObject().name, "l2");
    EXPECT_EQ(row.GetComponentsInChildren<Recorder>(true).size(), 4u);
    EXPECT_EQ(row.GetComponentInChildren<Recorder>()->gameObject().name, "l0");
}

TEST(World, PrefabsBuildThenAwake) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World w;
    w.RegisterPrefab("Spark", [&](World& world) -> GameObject& {
        auto& o = world.CreateObject("Spark");
        o.AddComponent<Recorder>(log);
        EXPECT_TRUE(log.empty());  // Awake waits for the build
        return o;
    });
    GameObject* s = w.Instantiate("Spark", {1, 2, 3}, engine::kIdentity);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->transform.position(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(log.front(), "Spark.Awake");
    EXPECT_EQ(w.Instantiate("Missing"), nullptr);
}

TEST(Transform, WorldValuesFollowTheParent) {
    World w;
    auto& parent = w.CreateObject("p");
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.localRotation = engine::EulerDegrees(0, 90, 0);
    parent.transform.localScale = {2, 2, 2};
    auto& child = w.CreateObject("c", &parent);
    child.transform.localPosition = {0, 0, 1};
    const engine::Vec3 p = child.transform.position();
    EXPECT_NEAR(p.x, 12, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.transform.position().x, 12, 1e-5);
    EXPECT_NEAR(child.transform.lossyScale().x, 2, 1e-5);
}

namespace {
// Switches objects on from its Start, as a panel that opens its parts does.
struct StartSwitcher : engine::Component {
    std::vector<GameObject*> on;
    void Start() override {
        for (GameObject* o : on) o->SetActive(true);
    }
};
}  // namespace

// A subtree switched on wakes in creation order, not hierarchy order, whatever else waits; the
// Starts follow creation order, and one a Start switches on starts in the same pass when it
// comes later in that order, at the next step otherwise. Objects destroyed while they still
// wait for their first activation leave nothing behind that a later pass would touch.
TEST(World, ActivationWakesAndStartsInCreationOrderWhateverElseWaits) {
    std::vector<std::string> log;
    World w;
    std::vector<GameObject*> waiting;  // a pool that never comes out
    for (int i = 0; i < 50; ++i) {
        auto& o = w.CreateObject("pooled");
        o.SetActive(false);
        o.AddComponent<Recorder>(log);
        waiting.push_back(&o);
    }
    auto& child = w.CreateObject("child");  // made before its parent
    child.SetActive(false);
    child.AddComponent<Recorder>(log);
    auto& parent = w.CreateObject("parent");
    parent.SetActive(false);
    child.SetParent(&parent, false);
    child.SetActive(true);  // still off: its parent is
    parent.AddComponent<Recorder>(log);
    auto& early = w.CreateObject("early");
    early.SetActive(false);
    early.AddComponent<Recorder>(log);
    auto& openerObject = w.CreateObject("opener");
    openerObject.SetActive(false);
    auto& opener = openerObject.AddComponent<StartSwitcher>();
    auto& late = w.CreateObject("late");
    late.SetActive(false);
    late.AddComponent<Recorder>(log);
    Step(w);
    for (int i = 0; i < 50; i += 2) w.Destroy(waiting[size_t(i)]);
    Step(w);
    EXPECT_TRUE(log.empty());

    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"child.Awake", "child.OnEnable", "parent.Awake",
                                             "parent.OnEnable"}));
    log.clear();
    opener.on = {&late, &early};
    openerObject.SetActive(true);  // starts at the next step, between early and late
    Step(w);
    EXPECT_EQ(
        log, (std::vector<std::string>{"child.Start", "parent.Start", "late.Awake", "late.OnEnable",
                                       "early.Awake", "early.OnEnable", "late.Start",
                                       "child.Update", "parent.Update", "late.Update"}));
    log.clear();
    Step(w);
    EXPECT_EQ(log, (std::vector<std::string>{"early.Start", "child.Update", "parent.Update",
                                             "early.Update", "late.Update"}));
    // The rest of the pool still wakes when it comes out.
    log.clear();
    waiting[1]->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"pooled.Awake", "pooled.OnEnable"}));
}
