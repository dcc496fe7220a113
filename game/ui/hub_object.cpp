// HubObject: the fading menu of a selectable hub object.
#include "game/ui/hub_object.h"

#include <string>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "game/economy/stats_helper.h"
#include "game/progress/the_tower.h"

namespace {

// Every row under the menu redraws as it is shown, so a menu never opens on stale values.
void RedrawRows(engine::GameObject& object) {
    // Visits depth-first, so a parent gets the message before its children do.
    object.SendMessage("UpdateContainer");
    for (engine::GameObject* child : object.children()) RedrawRows(*child);
}

}  // namespace

void HubObject::Start() {
    cGroup = menu ? menu->GetComponent<engine::CanvasGroup>() : nullptr;
    // cGroup stays null here. FadeMenu and Update both test for it, so the fade state still
    // advances with nothing to draw.
    if (!cGroup) {
        engine::Log::Warning("Hub object " + gameObject().name + " has no menu to fade");
        return;
    }
    // Matches transition's initial 0, so the first fade in starts from a hidden menu without a
    // jump.
    cGroup->alpha = 0;
    cGroup->interactable = false;
    cGroup->blocksRaycasts = false;
}

// Only sets the direction and the input flags; Update moves the alpha. OnShow and the row redraw
// run first, so the contents are current before the menu becomes visible.
void HubObject::FadeMenu(bool show) {
    if (show) {
        OnShow();
        if (menu) RedrawRows(*menu);
    }
    isPoping = show;
    if (cGroup) {
        cGroup->blocksRaycasts = show;
        cGroup->interactable = show;
    }
    inTransition = true;
    // A finished fade rests just outside 0..1, and Update would stop at once on such a value.
    // Clamping 1.01 back to 1 lets the fade out begin.
    transition = transition < 0 ? 0 : (transition > 1 ? 1 : transition);
}

void HubObject::Update() {
    if (transition < 0 || transition > 1) {
        inTransition = false;
        return;
    }
    if (!inTransition) return;
    const float dt = world().time().deltaTime;
    // A full fade takes one second of engine time. Hidden again after 0.4 s, a menu at 0.4 needs
    // another 0.4 s to vanish.
    transition += isPoping ? dt : -dt;
    if (cGroup) cGroup->alpha = transition;
}

void HubObject::OnShow() {
    std::string line = "Showing ";
    line += gameObject().name;
    line += " (HubObject)";
    engine::Log::Info(line);
}

// Replaces the base version, so its log line is not written for this object. The balance is read
// once per opening; nothing here refreshes it while the menu stays open.
void HubObjectTowerStat::OnShow() {
    const TheTower* tower = TheTower::Instance;
    if (bitcoinText && tower && !tower->Currencies.empty())
        bitcoinText->text =
            StatsHelper::ToReadable(int(tower->Currencies[Index(Currency::Bitcoin)]));
}

void HubObject::ListBindings(engine::BindingList& out) const {
    out.Add("waypoint", waypoint);
    out.Add("menu", menu);
    // The menu's canvas group, found at start.
    out.Add("cGroup", cGroup, engine::BindingList::Found(started()));
}

void HubObjectTowerStat::ListBindings(engine::BindingList& out) const {
    HubObject::ListBindings(out);
    out.Add("bitcoinText", bitcoinText);
}
