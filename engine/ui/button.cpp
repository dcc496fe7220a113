// Button: listeners, interactability, selection and tint.
#include "engine/ui/button.h"

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Runs click listeners and works out how a button should look. The button stores only its
// listeners, its own flag and its colours; selection, press and hover are asked of the UI system
// each time, and enclosing groups can switch it off. Empty listeners are dropped here because
// calling an empty std::function throws.
void Button::AddListener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

void Button::Click() {
    // Checked once, before the first listener: if one of them disables the button, the rest still
    // run.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // A copy, so a listener may rebind this button's listeners. Clicks are rare events.
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const auto& l : listeners) l();
}

bool Button::IsInteractable() const {
    return interactable && EffectiveGroupState(gameObject()).interactable;
}

bool Button::selected() const {
    const UiSystem* ui = world().Get<UiSystem>();
    return ui && ui->selected() == &gameObject();
}

void Button::Select() {
    if (UiSystem* ui = world().Get<UiSystem>()) ui->SetSelected(&gameObject());
}

SelectionState Button::state() const {
    // The first match wins, so a disabled button shows as Disabled even while held, and a selected
    // one under the pointer shows as Selected.
    if (!IsInteractable()) return SelectionState::Disabled;
    const UiSystem* ui = world().Get<UiSystem>();
    if (!ui) return SelectionState::Normal;
    if (ui->pressedButton() == this) return SelectionState::Pressed;
    if (ui->selected() == &gameObject()) return SelectionState::Selected;
    if (ui->hoveredButton() == this) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Button::CurrentTint() const {
    switch (state()) {
        case SelectionState::Normal:
            return colors.normalColor;
        case SelectionState::Highlighted:
            return colors.highlightedColor;
        case SelectionState::Pressed:
            return colors.pressedColor;
        case SelectionState::Selected:
            return colors.selectedColor;
        case SelectionState::Disabled:
            return colors.disabledColor;
    }
    // Reached only if the state holds a value outside the enumerators.
    return colors.normalColor;
}

}  // namespace engine
