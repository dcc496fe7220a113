// Every registered scene built headless, and a copy of every template it registers: each field
// a component lists as bound (Component::ListBindings) is set, on shown and hidden objects alike.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/backend/headless/headless_platform.h"
#include "engine/core/binding_list.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/economy/stat_container.h"
#include "game/mission/explosion.h"
#include "game/scenes/scenes.h"
#include "game/ui/game_ui.h"
#include "game/ui/hub_manager.h"
#include "game/ui/mission_looks.h"
#include "game/ui/row_looks.h"

namespace {

// A booted game with one scene loaded and its components started. The start-up scene is
// checked as it is built, before its first step loads the title.
struct BuiltScene {
    // The engine is built from a reference to this platform, so the platform has to stay declared
    // first. Members are built in this order and destroyed in reverse, which keeps the platform
    // alive for the engine's whole life.
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, 7};

    explicit BuiltScene(const std::string& scene) {
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
        if (scene == kStartupScene) return;
        engine.Step();
        // The step above may already have brought up the wanted scene, in which case asking for it
        // again would only rebuild it. Any other scene is requested here and needs one more step
        // to be built.
        if (engine.world().activeScene() != scene) {
            engine.LoadScene(scene);
            engine.Step();  // built at the end of this step
        }
        engine.Step();  // its components start
    }
    engine::World& world() { return engine.world(); }
};

std::string TypeName(const engine::Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it is released with free and not delete. On
    // failure it returns null with a non-zero status, and the mangled name is used instead so a
    // report still names some type.
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name;
    // Walks up the parents and puts each name in front, so HUD under UIRoot becomes "UIRoot/HUD".
    // A root object's path is just its name.
    for (const engine::GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Looks at this one object's components and leaves its children alone. The one list is reused, so
// it must be cleared before each component; otherwise the previous component's entries would be
// reported again under the next one's name.
void UnboundOn(const engine::GameObject& o, const std::string& where,
               std::vector<std::string>& out) {
    engine::BindingList list;
    for (const auto& c : o.components()) {
        list.Clear();
        c->ListBindings(list);
        for (const engine::BindingList::Entry& e : list.entries())
            if (!e.set && !e.optional)
                out.push_back(where + ": " + PathOf(o) + ": " + TypeName(*c) + "." + e.field);
    }
}

// Instantiate hands back only the root of a copy, so its children have to be reached by recursion.
// The scene's own objects come from the world's flat list and go straight to UnboundOn, since
// recursing there would report a child more than once.
void UnboundUnder(const engine::GameObject& o, const std::string& where,
                  std::vector<std::string>& out) {
    UnboundOn(o, where, out);
    for (const engine::GameObject* child : o.children()) UnboundUnder(*child, where, out);
}

// "<scene>: <object path>: <Component>.<field>" for every required binding left unset, on
// every object of the world, then on a copy of every registered template.
std::vector<std::string> Unbound(engine::World& world, const std::string& scene) {
    std::vector<std::string> out;
    // Collected before any template is instantiated, so the copies made below don't count as scene
    // objects. Objects already marked for destruction are left out, which matters when this runs
    // twice on one world without a step between, as the second test does: the first run has
    // already passed its copies to Destroy.
    std::vector<const engine::GameObject*> objects;
    for (const auto& o : world.objects())
        if (!o->destroyRequested()) objects.push_back(o.get());
    for (const engine::GameObject* o : objects) UnboundOn(*o, scene, out);
    for (const std::string& prefab : world.PrefabNames()) {
        engine::GameObject* copy = world.Instantiate(prefab);
        // A template that yields no object becomes a line in the result, so it fails the test like
        // an unset binding and the remaining templates are still checked.
        if (!copy) {
            out.push_back(scene + ": template " + prefab + " builds nothing");
            continue;
        }
        UnboundUnder(*copy, scene + " template " + prefab, out);
        world.Destroy(copy);
    }
    return out;
}

class SceneBindings : public ::testing::Test {
  protected:
    // The quiet setting is static and outlives the fixture, so TearDown has to switch it back for
    // the tests that run afterwards.
    void SetUp() override { engine::Log::SetQuiet(true); }
    void TearDown() override { engine::Log::SetQuiet(false); }
};

TEST_F(SceneBindings, EveryRegisteredSceneBindsEveryFieldItsComponentsList) {
    std::vector<std::string> scenes;
    {
        // This engine only supplies the list of registered scene names. The block ends its life
        // before the first BuiltScene boots an engine of its own.
        engine::HeadlessPlatform platform;
        engine::Engine names(platform);
        RegisterGameScenes(names);
        scenes = names.SceneNames();
    }
    // With no scenes the loop below would check nothing and the test would pass.
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        BuiltScene built(scene);
        ASSERT_EQ(built.world().activeScene(), scene);
        // ADD_FAILURE doesn't stop the test, so one run lists every unset binding of every scene
        // it reaches.
        for (const std::string& line : Unbound(built.world(), scene)) ADD_FAILURE() << line;
    }
}

// Each case builds a fresh world, shows that it starts with nothing unset, breaks one thing and
// compares the whole list. A missed binding and an extra line therefore both fail.
TEST_F(SceneBindings, TheCheckNamesExactlyTheBindingThatIsMissing) {
    struct Case {
        const char* name;
        const char* scene;
        std::function<void(engine::World&)> unset;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a pointer",
         "Hub",
         [](engine::World&) { HubManager::Instance->resetWaveText = nullptr; },
         {"Hub: HubManager: HubManager.resetWaveText"}},
        {"one element of a list",
         "Game",
         [](engine::World&) { GameUI::Instance->currenciesText[1] = nullptr; },
         {"Game: UIRoot/HUD: GameUI.currenciesText[1]"}},
        {"a label slot a started row lacks",
         "Game",
         [](engine::World& w) {
             // Keeps slots 0 to 2, so slot 3 is the first one gone. The expected line relies on
             // the component still listing that slot when its vector is too short to hold it.
             w.Find("StatRow_Attack")->GetComponent<StatContainer>()->texts.resize(3);
         },
         {"Game: UIRoot/HUD/UpgradeMenu/Panels/StatPanel/StatRow_Attack: StatContainer.texts[3]"}},
        {"on a hidden panel",
         "Menu",
         [](engine::World& w) {
             for (const auto& o : w.objects())
                 if (auto* marks = o->GetComponent<QualityMarks>()) marks->marks[2] = nullptr;
         },
         {"Menu: UIRoot/Menu/GraphicsMenu: QualityMarks.marks[2]"}},
        {"on a copy of a template",
         "Game",
         [](engine::World& w) {
             // Registered after the scene was built, so it is the second Unbound call that meets
             // it, through PrefabNames. Nothing sets explode, and as the copy has no parent its
             // path is the bare object name.
             w.RegisterPrefab("BrokenMine", [](engine::World& world) -> engine::GameObject& {
                 engine::GameObject& o = world.CreateObject("BrokenMine");
                 o.AddComponent<Explosion>();
                 return o;
             });
         },
         {"Game template BrokenMine: BrokenMine: Explosion.explode"}},
        {"an optional field is never reported",
         "Game",
         [](engine::World& w) { w.FindObjectOfType<TowerGlow>()->shake = nullptr; },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltScene built(c.scene);
        ASSERT_TRUE(Unbound(built.world(), c.scene).empty());
        c.unset(built.world());
        EXPECT_EQ(Unbound(built.world(), c.scene), c.expected);
    }
}

}  // namespace
