// Trigger contacts of PhysicsWorld::Step: who hears of a contact, when, and how often.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/engine/physics/physics_scene.h"

using engine::Collider;
using engine::GameObject;
using physics_test::PhysicsScene;
using physics_test::Vec3;
using Log = std::vector<std::string>;

// The tutorial: a projectile flies at 6 units per second into an enemy's trigger, through it
// and out, and back again. Each entry is heard once on both sides.
TEST(PhysicsWorldTriggers, HelloWorld) {
    PhysicsScene scene;
    engine::SphereCollider& enemy = scene.Sphere("enemy", Vec3(0, 0, 0), 0.5f);
    engine::SphereCollider& shot = scene.Sphere("shot", Vec3(-2, 0, 0), 0.1f);
    scene.Record(enemy);
    scene.Record(shot);

    std::vector<std::pair<int, Log>> heard;  // step number, what was heard then
    for (int step = 1; step <= 80; ++step) {
        const float x = step <= 40 ? -2.0f + step * 0.1f : 2.0f - (step - 40) * 0.1f;
        shot.transform().localPosition = Vec3(x, 0, 0);
        Log log = scene.Step();
        if (!log.empty()) heard.emplace_back(step, log);
    }
    // They first touch at x = -0.6 (step 14) going out and again at x = 0.6 (step 54) coming
    // back; in between the shot stays inside or is well clear.
    const Log both{"enemy<shot", "shot<enemy"};
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, 14);
    EXPECT_EQ(heard[0].second, both);
    EXPECT_EQ(heard[1].first, 54);
    EXPECT_EQ(heard[1].second, both);
}

TEST(PhysicsWorldTriggers, WhichPairsCount) {
    struct Case {
        const char* what;
        bool triggerA, triggerB;
        bool sameObject, childOfA;
        bool reported;
    };
    const Case cases[] = {
        {"two triggers", true, true, false, false, true},
        {"trigger and solid", true, false, false, false, true},
        {"solid and trigger", false, true, false, false, true},
        {"two solids", false, false, false, false, false},
        {"two colliders on one object", true, true, true, false, false},
        {"parent and child", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene scene;
        Collider& a = scene.Sphere("a", Vec3(0));
        Collider* b = nullptr;
        if (c.sameObject)
            b = &a.gameObject().AddComponent<engine::BoxCollider>();
        else
            b = &scene.Sphere("b", Vec3(0.2f, 0, 0), 0.5f, c.childOfA ? &a.gameObject() : nullptr);
        a.isTrigger = c.triggerA;
        b->isTrigger = c.triggerB;
        scene.Record(a);
        if (!c.sameObject) scene.Record(*b);
        EXPECT_EQ(!scene.Step().empty(), c.reported);
    }
}

TEST(PhysicsWorldTriggers, EveryComponentOfBothObjectsHearsInCreationOrder) {
    PhysicsScene scene;
    // Created 1, 2, 3 but placed 3, 1, 2 along x: the report follows creation.
    Collider& one = scene.Sphere("1", Vec3(0.2f, 0, 0));
    Collider& two = scene.Sphere("2", Vec3(0.4f, 0, 0));
    Collider& three = scene.Sphere("3", Vec3(0, 0, 0));
    scene.Record(one);
    scene.Record(two);
    scene.Record(three);
    // A second listener on "1" hears each of its contacts right after the first one.
    engine::Collider* heardBySecond = nullptr;
    scene.Record(one).react = [&](Collider& other) { heardBySecond = &other; };

    const Log expected{"1<2", "1<2", "2<1", "1<3", "1<3", "3<1", "2<3", "3<2"};
    EXPECT_EQ(scene.Step(), expected);
    EXPECT_EQ(heardBySecond, &three);
    EXPECT_TRUE(scene.Step().empty()) << "still overlapping: nothing new";
}

TEST(PhysicsWorldTriggers, ReportedAgainOnlyAfterSeparating) {
    PhysicsScene scene;
    Collider& a = scene.Sphere("a", Vec3(0));
    Collider& b = scene.Sphere("b", Vec3(0.5f, 0, 0));
    scene.Record(a);
    const Log enter{"a<b"};
    EXPECT_EQ(scene.Step(), enter);
    EXPECT_TRUE(scene.Step().empty());
    // Moving within the overlap is not a new contact.
    b.transform().localPosition.x = 0.9f;
    EXPECT_TRUE(scene.Step().empty());
    // Touching exactly still overlaps.
    b.transform().localPosition.x = 1.0f;
    EXPECT_TRUE(scene.Step().empty());
    b.transform().localPosition.x = 1.01f;
    EXPECT_TRUE(scene.Step().empty());
    b.transform().localPosition.x = 0.5f;
    EXPECT_EQ(scene.Step(), enter);
}

// Each way a collider can stop taking part, how it comes back, and that coming back (even
// between two Steps) is a new contact.
TEST(PhysicsWorldTriggers, SwitchedOffCollidersAreSkippedAndComeBackAsNewContacts) {
    struct Case {
        const char* what;
        std::function<void(PhysicsScene&, Collider&, bool on)> set;
    };
    const Case cases[] = {
        {"collider disabled", [](PhysicsScene&, Collider& c, bool on) { c.SetEnabled(on); }},
        {"object inactive",
         [](PhysicsScene&, Collider& c, bool on) { c.gameObject().SetActive(on); }},
        {"parent inactive",
         [](PhysicsScene&, Collider& c, bool on) { c.gameObject().parent()->SetActive(on); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PhysicsScene scene;
        Collider& a = scene.Sphere("a", Vec3(0));
        GameObject& holder = scene.world.CreateObject("holder");
        Collider& b = scene.Sphere("b", Vec3(0.5f, 0, 0), 0.5f, &holder);
        scene.Record(a);
        const Log enter{"a<b"};
        EXPECT_EQ(scene.Step(), enter);

        k.set(scene, b, false);
        EXPECT_TRUE(scene.Step().empty());
        EXPECT_TRUE(scene.Step().empty());
        k.set(scene, b, true);
        EXPECT_EQ(scene.Step(), enter) << "back on while overlapping";

        // Off and on again with no Step between: still a fresh contact.
        k.set(scene, b, false);
        k.set(scene, b, true);
        EXPECT_EQ(scene.Step(), enter);
        EXPECT_TRUE(scene.Step().empty());
    }
}

TEST(PhysicsWorldTriggers, NotStartedOrDoomedCollidersTakeNoPart) {
    PhysicsScene scene;
    Collider& a = scene.Sphere("a", Vec3(0));
    scene.Record(a);
    scene.Step();

    // Added after the start pass: it takes part only once started.
    scene.Sphere("late", Vec3(0.5f, 0, 0));
    scene.log.clear();
    scene.physics.Step();
    EXPECT_TRUE(scene.log.empty());
    const Log late{"a<late"};
    EXPECT_EQ(scene.Step(), late);

    // Waiting to be destroyed at the end of the step: already gone for physics.
    Collider& doomed = scene.Sphere("doomed", Vec3(-0.5f, 0, 0));
    scene.world.Destroy(&doomed.gameObject());
    EXPECT_TRUE(scene.Step().empty());
    scene.world.FlushDestroys();
    EXPECT_EQ(scene.physics.colliderCount(), 2u);
    EXPECT_TRUE(scene.Step().empty());
}

TEST(PhysicsWorldTriggers, ObjectSwitchedOffByAnEarlierCallbackIsSkipped) {
    PhysicsScene scene;
    Collider& a = scene.Sphere("a", Vec3(0));
    Collider& b = scene.Sphere("b", Vec3(0.3f, 0, 0));
    Collider& c = scene.Sphere("c", Vec3(-0.3f, 0, 0));
    Collider& d = scene.Sphere("d", Vec3(0, 0.3f, 0));
    physics_test::TriggerRecorder& recordA = scene.Record(a);
    recordA.react = [&](Collider& other) {
        if (&other == &b) {
            c.gameObject().SetActive(false);       // pairs (a,c), (b,c), (c,d) are next
            scene.world.Destroy(&d.gameObject());  // and (a,d), (b,d)
        }
    };
    scene.Record(b);
    scene.Record(c);
    scene.Record(d);
    const Log onlyAB{"a<b", "b<a"};
    EXPECT_EQ(scene.Step(), onlyAB);

    // The skipped contacts are heard once c takes part again; d is still on its way out.
    recordA.react = nullptr;
    c.gameObject().SetActive(true);
    const Log withC{"a<c", "c<a", "b<c", "c<b"};
    EXPECT_EQ(scene.Step(), withC);
}

TEST(PhysicsWorldTriggers, SwitchingTheOtherOffMidContactDropsTheRestOfIt) {
    PhysicsScene scene;
    Collider& a = scene.Sphere("a", Vec3(0));
    Collider& b = scene.Sphere("b", Vec3(0.3f, 0, 0));
    scene.Record(a).react = [&](Collider&) { b.gameObject().SetActive(false); };
    scene.Record(a);  // a's second listener
    scene.Record(b);
    const Log firstOnly{"a<b"};
    EXPECT_EQ(scene.Step(), firstOnly);
}

TEST(PhysicsWorldTriggers, CallbacksMayAddObjectsCollidersAndComponents) {
    PhysicsScene scene;
    Collider& a = scene.Sphere("a", Vec3(0));
    Collider& b = scene.Sphere("b", Vec3(0.3f, 0, 0));
    int spawned = 0;
    physics_test::TriggerRecorder& recordA = scene.Record(a);
    recordA.react = [&](Collider&) {
        // Enough to move every buffer the pass might be holding on to.
        for (int i = 0; i < 200; ++i) scene.Sphere("spawn", Vec3(0.1f, 0, 0));
        a.gameObject().AddComponent<engine::SphereCollider>();
        for (int i = 0; i < 20; ++i) scene.Record(a).react = nullptr;
        ++spawned;
        scene.physics.Step();  // re-entry does nothing
    };
    scene.Record(b);
    const Log log = scene.Step();
    EXPECT_EQ(spawned, 1);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "a<b");
    EXPECT_EQ(log.back(), "b<a");
    // The new colliders start with the next step and meet a and b then.
    recordA.react = nullptr;
    const Log next = scene.Step();
    EXPECT_EQ(std::count(next.begin(), next.end(), "b<spawn"), 200);
}
