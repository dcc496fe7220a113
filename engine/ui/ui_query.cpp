// Widget look-ups for tests and the scripted player.
#include "engine/ui/ui_query.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
// Looks widgets up by climbing the hierarchy: from a label's object to the button that owns it, or
// from an object to the closest element with a rect.
bool HasLabel(const GameObject& o, std::string_view label) {
    for (const auto& c : o.components())
        if (auto* t = AsComponent<Text>(c.get()); t && t->enabled() && t->text == label)
            return true;
    return false;
}
}  // namespace

GameObject* FindButtonByLabel(World& world, std::string_view label) {
    for (const auto& o : world.objects()) {
        if (o->destroyRequested() || !HasLabel(*o, label) || !o->activeInHierarchy()) continue;
        // An object active in the hierarchy has active ancestors, so only enabled() is tested
        // here. If the climb finds no button, the search goes on to the next matching label.
        for (GameObject* at = o.get(); at; at = at->parent())
            if (Button* b = at->GetComponent<Button>(); b && b->enabled()) return at;
    }
    return nullptr;
}

Vec2 ScreenCenter(const GameObject& widget) {
    for (const GameObject* o = &widget; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* e = AsComponent<UiElement>(c.get())) return e->screenRect().center();
    return {0, 0};
}

}  // namespace engine
