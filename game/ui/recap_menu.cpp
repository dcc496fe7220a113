// RecapMenu: back to the hub after a defeat.
#include "game/ui/recap_menu.h"

#include "engine/runtime/engine.h"
#include "game/progress/vorn_time.h"

void RecapMenu::ToMenu() {
    // The defeat stopped the clock; the hub must not inherit that.
    VornTime::SetTimeScale(1);
    if (engine::Engine* engine = engine::Engine::Of(world())) engine->LoadScene("Hub");
}
