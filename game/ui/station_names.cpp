// StationNames: hidden while any station's menu shows or fades.
#include "game/ui/station_names.h"

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/hub_object.h"

// Shows the station names only while no station's menu is up. An active menu counts as up if it
// has no CanvasGroup or its alpha exceeds 0.01, so a fading menu still hides the names.
void StationNames::Update() {
    bool menuUp = false;
    for (const HubObject* s : stations) {
        if (!s || !s->menu) continue;
        const auto* group = s->menu->GetComponent<engine::CanvasGroup>();
        if (s->menu->activeInHierarchy() && (!group || group->alpha > 0.01f)) menuUp = true;
    }
    for (engine::GameObject* n : names)
        if (n && n->activeSelf() == menuUp) n->SetActive(!menuUp);
}

void StationNames::ListBindings(engine::BindingList& out) const {
    out.Add("names", names);
    out.Add("stations", stations, names.size());
}
