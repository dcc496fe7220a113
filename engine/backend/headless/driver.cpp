// Headless driver: real pointer events through the real input path.
#include "engine/backend/headless/driver.h"

#include "engine/ui/ui_query.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Turns clicks and holds into queued pointer events, then steps the engine to take them in. Click
// lays out the UI before asking for the widget's centre, and returns false without queuing or
// stepping if that point is off screen.
bool HeadlessDriver::Click(GameObject* widget) {
    if (!widget || !widget->activeInHierarchy()) return false;
    engine_.ui().Layout(platform_.ScreenSize());
    const Vec2 p = ScreenCenter(*widget);
    if (p.x < 0 || p.y < 0 || p.x > platform_.ScreenSize().x || p.y > platform_.ScreenSize().y)
        return false;
    platform_.ClickAt(p);
    engine_.Step();
    return true;
}

bool HeadlessDriver::ClickButton(std::string_view label) {
    return Click(FindButtonByLabel(engine_.world(), label));
}

void HeadlessDriver::Hold(Vec2 point, int steps) {
    platform_.PressAt(point);
    engine_.RunSteps(steps);
    platform_.ReleaseAt(point);
    // The release is queued after the held steps, so it needs this further one.
    engine_.Step();
}

}  // namespace engine
