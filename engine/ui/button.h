// Button: click listeners, interactability, the selected state and its colour tint.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/color.h"
#include "engine/ui/ui_element.h"

namespace engine {

// Tints by state, multiplied into the button's own Image when drawn.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};        // 245
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};            // 200
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};           // 245
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};  // 200, alpha 128
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// A Button takes pointer input over its own rect (it is always a raycast target), so a
// press and release on it, or on any widget inside it, is a click on it.
class Button : public UiElement {
  public:
    static constexpr uint32_t kKind = ui_kind::kElement | ui_kind::kButton;
    using KindClass = Button;
    Button() { AddEngineKinds(kKind); }

    bool interactable = true;
    ColorBlock colors;

    // Listeners run in the order added. Ones added or removed while a click runs take
    // effect from the next click.
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    size_t listenerCount() const { return listeners_.size(); }

    // Runs the listeners when the button is active, enabled and interactable (how the
    // pointer and the scripted player press it); otherwise does nothing.
    void Click();

    // Own flag AND every enclosing CanvasGroup's interactable.
    bool IsInteractable() const;

    // One button at a time is selected; the UI system holds the selection. Without a
    // UiSystem nothing is ever selected.
    bool selected() const;
    void Select();

    // Disabled, else Pressed (held down), else Selected, else Highlighted (pointer over),
    // else Normal.
    SelectionState state() const;
    Color CurrentTint() const;

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
