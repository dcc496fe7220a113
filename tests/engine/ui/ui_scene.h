// A small real widget tree for the UI tests: a 1920x1080 canvas and helpers to hang widgets on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "tests/engine/core/step_world.h"

namespace engine::ui_test {

class UiScene : public ::testing::Test {
  protected:
    UiScene() {
        canvasObject.tag = "UIRoot";
        canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<RectTransform>();
    }

    // A point-anchored rect at the canvas centre, offset by pos (reference units, y up).
    GameObject& Panel(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
        GameObject& o = world.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return o;
    }
    GameObject& Panel(const std::string& name, Vec2 pos, Vec2 size) {
        return Panel(name, canvasObject, pos, size);
    }

    static RectTransform& Rt(GameObject& o) { return *o.GetComponent<RectTransform>(); }

    // An image button with a label child (no RectTransform: it fills the button).
    Button& MakeButton(const std::string& label, GameObject& parent, Vec2 pos,
                       Vec2 size = {200, 80}) {
        GameObject& o = Panel(label + "Button", parent, pos, size);
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        world.CreateObject(label + "Label", &o).AddComponent<Text>().text = label;
        b.AddListener([this, label] { clicks += label + ";"; });
        return b;
    }
    Button& MakeButton(const std::string& label, Vec2 pos, Vec2 size = {200, 80}) {
        return MakeButton(label, canvasObject, pos, size);
    }

    // One step of the world with its interface, then the layout a frame would run.
    void Settle(Vec2 screen = {1920, 1080}) {
        enginetest::StepWorld(world, {.ui = &ui});
        ui.Layout(screen);
    }

    // Press and release at the centre of a widget; true when both landed on widgets.
    bool Tap(const GameObject& widget) { return Tap(ScreenCenter(widget)); }
    bool Tap(Vec2 at) {
        const bool down = ui.PointerDown(at);
        const bool up = ui.PointerUp(at);
        return down && up;
    }

    World world;
    UiSystem ui{world};
    GameObject& canvasObject = world.CreateObject("UIRoot");
    std::string clicks;  // "Label;" per click, in order
};

}  // namespace engine::ui_test
