// TextField: a one-line field the player types into. It sits on an object with a Button (a
// press selects it, as any button) and shows its value in a Text; the UI system sends it
// what the platform's text input types while it is selected.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/ui_element.h"

namespace engine {

class Text;

class TextField : public UiElement {
  public:
    std::string value;
    size_t maxLength = 32;    // characters kept; further typing is dropped
    std::string placeholder;  // shown while empty and not selected
    Text* label = nullptr;    // where the value is drawn
    // Which characters are kept, as typed; null keeps printable ASCII. Others are dropped.
    std::function<bool(char)> accepts;
    std::function<void()> onChanged;

    // Appends the accepted characters of `utf8` (anything outside ASCII is dropped).
    void Type(std::string_view utf8);
    void Backspace();
    // Redraws the label: the value with a caret while `focused`, else value or placeholder.
    void Refresh(bool focused);
    // Active, enabled and its Button (if any) interactable.
    bool IsTypable() const;
    void Start() override;
    void ListBindings(BindingList& out) const override;
};

}  // namespace engine
