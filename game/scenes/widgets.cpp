// Widget builders shared by the scene builders.
#include "game/scenes/widgets.h"

#include <vector>

#include "engine/core/layers.h"
#include "game/feedback/effects.h"
#include "game/ui/canvas_fit.h"
#include "game/ui/flash.h"
#include "game/ui/screen_burst.h"

namespace scenes {

using engine::GameObject;

// Builds interface objects from a few shared steps: MakeRect creates the object and copies its
// Place, and the label, image and button builders add their components on top. The root made here
// sets the UI layer, which MakeRect passes down from parent to child. The last two functions
// attach visual effects to widgets that already exist, registering the prefab they need on first
// use.
GameObject& MakeUiRoot(engine::World& world) {
    GameObject& root = world.CreateObject("UIRoot");
    root.tag = "UIRoot";
    root.layer = engine::Layers::NameToLayer("UI");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::RectTransform>().Stretch();
    root.AddComponent<CanvasFit>();
    return root;
}

GameObject& MakeEventSystem(engine::World& world) {
    GameObject& o = world.CreateObject("EventSystem");
    o.AddComponent<engine::EventSystem>();
    return o;
}

// The base of the other widgets. The Place is copied field by field into the RectTransform, so
// later changes to the Place have no effect.
GameObject& MakeRect(engine::World& world, GameObject& parent, std::string name, const Place& p) {
    GameObject& o = world.CreateObject(std::move(name), &parent);
    // Taken from the parent, so a widget built under the interface root lands on the UI layer
    // without naming it.
    o.layer = parent.layer;
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.anchoredPosition = p.position;
    rt.sizeDelta = p.size;
    return o;
}

engine::Text& MakeLabel(engine::World& world, GameObject& parent, std::string name, const Place& p,
                        std::string text, float fontSize, engine::Color color,
                        engine::TextAlign align) {
    GameObject& o = MakeRect(world, parent, std::move(name), p);
    auto& t = o.AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    return t;
}

engine::Image& MakeImage(engine::World& world, GameObject& parent, std::string name, const Place& p,
                         engine::Color color, std::string icon) {
    GameObject& o = MakeRect(world, parent, std::move(name), p);
    auto& img = o.AddComponent<engine::Image>();
    img.color = color;
    img.icon = std::move(icon);
    return img;
}

// A button is three parts: an Image for the background, the Button on the same object, and a child
// "Label" stretched over it. The caption is therefore changed through the child, and the colour
// through the Image.
engine::Button& MakeButton(engine::World& world, GameObject& parent, std::string name,
                           const Place& p, std::string label, engine::Color background,
                           float fontSize) {
    GameObject& o = MakeRect(world, parent, std::move(name), p);
    o.AddComponent<engine::Image>().color = background;
    auto& b = o.AddComponent<engine::Button>();
    MakeLabel(world, o, "Label", Fill(), std::move(label), fontSize);
    return b;
}

void AddBalanceFlash(engine::World& world, GameObject& balance) {
    constexpr const char* kPrefab = "BalanceFlash";
    // Registered once per world, however many balances ask for it. The builder captures nothing,
    // as kPrefab is a compile-time constant, so it can run long after this function has returned.
    if (!world.HasPrefab(kPrefab))
        world.RegisterPrefab(kPrefab, [](engine::World& w) -> GameObject& {
            GameObject& o = w.CreateObject(kPrefab);
            o.AddComponent<engine::RectTransform>().Stretch();
            auto& image = o.AddComponent<engine::Image>();
            image.color = engine::Color::FromBytes(255, 200, 60, 110);
            // The flash is stretched over its parent, so it must let presses through.
            image.raycastTarget = false;
            o.AddComponent<Flash>();
            return o;
        });
    UI_VFX_FromTo& fx = balance.AddComponent<UI_VFX_FromTo>();
    fx.clickedVFX = kPrefab;
    fx.origin = &balance;
}

// Covers the buttons that exist at the time of the call, so call it after the scene's widgets are
// built; buttons made later need another call. Repeating it is harmless, because buttons that
// already have a ButtonVFX are passed over and get no second listener.
void AddButtonEffects(engine::World& world) {
    constexpr const char* kPrefab = "ButtonBurst";
    if (!world.HasPrefab(kPrefab))
        world.RegisterPrefab(kPrefab, [](engine::World& w) -> GameObject& {
            GameObject& o = w.CreateObject(kPrefab);
            o.layer = engine::Layers::NameToLayer("UI");
            o.AddComponent<engine::Canvas>();
            o.AddComponent<engine::RectTransform>().Stretch();
            o.AddComponent<CanvasFit>();
            GameObject& ring = w.CreateObject("Ring", &o);
            auto& rt = ring.AddComponent<engine::RectTransform>();
            // Anchored to the top left corner with a centred pivot, so the ring's anchored
            // position is its centre measured from that corner.
            rt.anchorMin = rt.anchorMax = {0, 1};
            rt.pivot = {0.5f, 0.5f};
            rt.sizeDelta = {110, 110};
            auto& image = ring.AddComponent<engine::Image>();
            image.icon = "range";
            image.color = engine::Color::FromBytes(160, 225, 255, 200);
            image.raycastTarget = false;  // never takes a press meant for what lies beneath
            Flash& flash = ring.AddComponent<Flash>();
            flash.seconds = 0.4f;
            flash.grow = 1.0f;
            o.AddComponent<ScreenBurst>().ring = &ring;
            return o;
        });
    // Collected first and changed afterwards, so no component is added while world.objects() is
    // being walked.
    std::vector<GameObject*> buttons;
    for (const auto& o : world.objects())
        if (o->GetComponent<engine::Button>() && !o->GetComponent<ButtonVFX>())
            buttons.push_back(o.get());
    for (GameObject* o : buttons) {
        ButtonVFX& fx = o->AddComponent<ButtonVFX>();
        fx.Vfx = kPrefab;
        // `fx` refers to the component and not to a loop variable, so the capture outlasts the
        // loop. The placing call comes before OpenVFX on each press.
        o->GetComponent<engine::Button>()->AddListener([o, &fx] {
            PlaceAtScreenCentre(*o);
            fx.OpenVFX();
        });
    }
}

}  // namespace scenes
