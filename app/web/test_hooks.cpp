// The browser suite's view of the game (test builds only): the controls as drawn, in CSS
// pixels of the canvas, and the state a test checks. Called from the page with
// Module.ccall(name, 'string', [], []); each returns JSON.
#ifdef FD_TEST_HOOKS

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/web/page_game.h"
#include "engine/backend/web/web_storage.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_field.h"
#include "engine/ui/world_focus.h"
#include "game/feedback/pop_up_manager.h"
#include "game/mission/game_manager.h"
#include "game/progress/game_types.h"
#include "game/progress/the_tower.h"

namespace {

// Describes the running game as JSON built by hand in one shared string, gReply. fd_test_controls
// walks the world's objects and lists those a player could see and use, with their rectangles;
// fd_test_state gathers figures from the tower, the mission, the page loop and the storage. Each
// starts gReply afresh and returns a pointer into it, so a second call overwrites the first one's
// answer. Before the game exists they answer with an empty list and an empty object.
void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    // Read as unsigned so that UTF-8 bytes from 0x80 up don't look negative and fall under the
    // control character test; they pass through unchanged.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    out += buf;
}

// The first enabled, non-empty label at or under the object.
const engine::Text* LabelOf(const engine::GameObject& o) {
    // The object's own components come before its children, and each active child is searched to
    // its full depth before the next, so the first match in that order wins.
    for (const auto& c : o.components())
        if (auto* t = engine::AsComponent<engine::Text>(c.get());
            t && t->enabled() && !t->text.empty())
            return t;
    for (const engine::GameObject* child : o.children())
        if (child->activeSelf())
            if (const engine::Text* t = LabelOf(*child)) return t;
    return nullptr;
}

void AppendControl(std::string& out, std::string_view label, const engine::Rect& r, double scale,
                   bool interactable) {
    // Relies on out holding just the opening bracket before the first control: a length of 1 means
    // no comma is due.
    if (out.size() > 1) out += ',';
    out += "{\"label\":";
    AppendJsonString(out, label);
    out += ",\"x\":";
    // Screen rectangles are in device pixels; with a scale of 2, an x of 300 is reported as
    // 150.00.
    AppendNumber(out, r.x / scale);
    out += ",\"y\":";
    AppendNumber(out, r.y / scale);
    out += ",\"w\":";
    AppendNumber(out, r.width / scale);
    out += ",\"h\":";
    AppendNumber(out, r.height / scale);
    out += ",\"interactable\":";
    out += interactable ? "true" : "false";
    out += '}';
}

// Returned strings stay valid until the next call (ccall copies them at once).
std::string gReply;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* fd_test_controls() {
    gReply = "[";
    app::PageGame* page = app::ThePageGame();
    if (page && page->game) {
        engine::World& world = page->game->engine().world();
        const double scale = page->platform.pixelScale();
        for (const auto& owned : world.objects()) {
            const engine::GameObject& o = *owned;
            // Objects already marked for destruction may still be in the list until they are
            // removed, so they are skipped along with inactive ones.
            if (o.destroyRequested() || !o.activeInHierarchy()) continue;
            const auto* button = o.GetComponent<engine::Button>();
            const auto* field = o.GetComponent<engine::TextField>();
            if ((button && button->enabled()) || (field && field->enabled())) {
                const engine::UiElement* element = nullptr;
                // Stops at the first component that is a UiElement; its rectangle stands for the
                // whole control. If there is none, element ends up null and the object is skipped.
                for (const auto& c : o.components())
                    if ((element = engine::AsComponent<engine::UiElement>(c.get()))) break;
                // A control without a layout has no usable rectangle yet, and one whose group has
                // faded to 0.01 or less can't be seen.
                if (!element || !element->laidOut() || element->groupAlpha() <= 0.01f) continue;
                const engine::Text* label = LabelOf(o);
                // When an object has both components, the button decides. The field is reached
                // only with no button, where the condition above has shown it to be present.
                const bool interactable = button ? button->IsInteractable() : field->IsTypable();
                AppendControl(gReply,
                              label ? std::string_view(label->text) : std::string_view(o.name),
                              element->screenRect(), scale, interactable);
                // An object listed as a button or field is not listed a second time for its world
                // focus.
                continue;
            }
            const auto* focus = o.GetComponent<engine::WorldFocus>();
            if (focus && focus->enabled() && focus->onScreen) {
                engine::Rect ring;
                engine::Vec2 tapAt;
                // The callback fills ring and tells whether the object is on screen. It needs
                // tapAt as well, but only the ring is reported.
                if (focus->onScreen(ring, tapAt)) AppendControl(gReply, o.name, ring, scale, true);
            }
        }
    }
    gReply += ']';
    return gReply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* fd_test_state() {
    gReply = "{";
    app::PageGame* page = app::ThePageGame();
    if (page && page->game) {
        engine::World& world = page->game->engine().world();
        gReply += "\"scene\":";
        AppendJsonString(gReply, world.activeScene());
        const TheTower* tower = TheTower::Instance;
        // Without a tower, or with an empty currency list, bitcoin reads 0, so the key is present
        // either way.
        const int bitcoin =
            tower && !tower->Currencies.empty() ? tower->Currencies[int(Currency::Bitcoin)] : 0;
        gReply += ",\"bitcoin\":" + std::to_string(bitcoin) + ",\"stats\":[";
        // The comma goes before each entry but the first: values 3 and 5 give [3,5], and no tower
        // gives [].
        if (tower)
            for (size_t i = 0; i < tower->TowerStats.size(); ++i)
                gReply += (i ? "," : "") + std::to_string(tower->TowerStats[i]);
        gReply += "],\"wave\":";
        const GameManager* director = GameManager::Instance;
        gReply += std::to_string(director ? director->currentWave : 0);
        gReply += ",\"hp\":";
        AppendNumber(gReply, tower ? tower->Hitpoint : 0);
        gReply += ",\"frames\":" + std::to_string(page->loop ? page->loop->framesDrawn() : 0);
        gReply += ",\"steps\":" + std::to_string(page->loop ? page->loop->steps() : 0);
        gReply += ",\"hidden\":";
        gReply += page->platform.hidden() ? "true" : "false";
        gReply += ",\"saveErrors\":" + std::to_string(page->game->prefs().failedWrites());
        gReply += ",\"storageCopies\":" + std::to_string(engine::web_storage::flushes());
        gReply += ",\"storageRefusals\":" + std::to_string(engine::web_storage::refusals());
        gReply += ",\"storageBusy\":";
        gReply += engine::web_storage::flushing() ? "true" : "false";
        gReply += ",\"popup\":";
        const PopUpManager* popUp = PopUpManager::Instance;
        // Stays empty unless a pop-up is showing and has a title, so a test can read "" as no
        // titled pop-up.
        std::string shown;
        if (popUp && popUp->shown() && popUp->titleText) shown = popUp->titleText->text;
        AppendJsonString(gReply, shown);
    }
    gReply += '}';
    return gReply.c_str();
}
}

#endif  // FD_TEST_HOOKS
