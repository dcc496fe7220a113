// TextField: filtering what is typed, the caret, the label.
#include "engine/ui/text_field.h"

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Edits a field's value and mirrors it into the label. Typing and erasing change the value first,
// then redraw, then call onChanged, so the callback sees both up to date. UiSystem checks
// IsTypable before it sends input; Type and Backspace do not check it themselves.
void TextField::Type(std::string_view utf8) {
    bool changed = false;
    for (char c : utf8) {
        if (value.size() >= maxLength) break;
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) continue;  // control bytes and every non-ASCII byte
        if (accepts && !accepts(c)) continue;
        value += c;
        changed = true;
    }
    if (!changed) return;
    Refresh(true);
    if (onChanged) onChanged();
}

void TextField::Backspace() {
    if (value.empty()) return;
    value.pop_back();
    Refresh(true);
    if (onChanged) onChanged();
}

void TextField::Refresh(bool focused) {
    if (!label) return;
    // The caret exists only in the label's text, so value never contains it.
    label->text = focused ? value + "|" : (value.empty() ? placeholder : value);
}

bool TextField::IsTypable() const {
    if (!isActiveAndEnabled()) return false;
    const Button* b = gameObject().GetComponent<Button>();
    return !b || b->IsInteractable();
}

void TextField::Start() {
    const UiSystem* ui = world().Get<UiSystem>();
    // The object may already be selected by now, so the caret follows the current selection.
    Refresh(ui && ui->selected() == &gameObject());
}

void TextField::ListBindings(BindingList& out) const {
    out.Add("label", label);
}

}  // namespace engine
