// ScreenBurst: from a screen point to the ring's place on its own canvas.
#include "game/ui/screen_burst.h"

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_system.h"
#include "game/ui/canvas_fit.h"

void ScreenBurst::Start() {
    auto* canvas = GetComponent<engine::Canvas>();
    const engine::UiSystem* ui = world().Get<engine::UiSystem>();
    engine::RectTransform* box = ring ? ring->GetComponent<engine::RectTransform>() : nullptr;
    if (!canvas || !ui || !box) return;
    if (auto* fit = GetComponent<CanvasFit>()) fit->Fit();
    const float scale = engine::CanvasScaleFactor(ui->screenSize(), canvas->referenceResolution,
                                                  canvas->matchWidthOrHeight);
    if (scale <= 0) return;
    const engine::Vec3 at = transform().position();
    box->anchoredPosition = {at.x / scale, -at.y / scale};
}

void PlaceAtScreenCentre(engine::GameObject& widget) {
    for (const auto& c : widget.components())
        if (auto* e = dynamic_cast<const engine::UiElement*>(c.get())) {
            // A button that its own press hid (a dialog's answer) is no longer laid out; it
            // keeps the rect it was drawn at, and that is where the press was.
            const engine::Rect& r = e->screenRect();
            if (!e->laidOut() && r.width <= 0 && r.height <= 0) return;
            const engine::Vec2 centre = r.center();
            widget.transform.SetPosition({centre.x, centre.y, 0});
            return;
        }
}

void ScreenBurst::ListBindings(engine::BindingList& out) const {
    out.Add("ring", ring);
}
