// The layout check: walks the trees in draw order, measures texts, compares rectangles.
#ifdef FD_HAVE_SDL_BACKEND
#include "tests/game/look/layout_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/backend/shared/icons.h"
#include "engine/backend/shared/text_layout.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

#ifndef FD_FONT_PATH
// Used when the build defines no path of its own; GameFont() returns null if nothing loads from
// it.
#define FD_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace looktest {

namespace {
using engine::GameObject;
using engine::Rect;

// A text found on top at the centre of its ink, kept with its ink rectangle in screen pixels for
// the later overlap and notice passes.
struct Shown {
    const engine::Text* text;
    Rect ink;
};

// Each side of both rectangles moves in by `shrink` before comparing, so with 1 an overlap of up
// to 2 pixels is let pass: spans 0..10 and 8..20 give 9 < 9, no hit. A negative value grows them
// instead, so rectangles a little apart still count.
bool Intersect(const Rect& a, const Rect& b, float shrink) {
    return a.x + shrink < b.xMax() - shrink && b.x + shrink < a.xMax() - shrink &&
           a.y + shrink < b.yMax() - shrink && b.y + shrink < a.yMax() - shrink;
}

bool IsAncestor(const GameObject* a, const GameObject* b) {  // a above b, or the same
    for (const GameObject* o = b; o; o = o->parent())
        if (o == a) return true;
    return false;
}

// Parents are put in front one by one, so the result reads from the root down, as
// "Canvas/Panel/Label".
std::string Path(const GameObject& o) {
    std::string p = o.name;
    for (const GameObject* q = o.parent(); q; q = q->parent()) p = q->name + "/" + p;
    return p;
}

// Numbers the objects parent first, then children in order, so a smaller number means drawn
// earlier. The check compares these numbers to tell what covers what.
class Walker {
  public:
    std::map<const GameObject*, int> order;
    std::vector<const engine::Text*> texts;
    std::vector<const engine::Button*> buttons;

    // A disabled nested canvas hides its whole subtree, so the walk returns before numbering
    // anything in it. The test is skipped for the root. Any other disabled component drops only
    // itself, and the object's children are still visited.
    void Walk(const GameObject& o, bool root) {
        for (const auto& c : o.components())
            if (!root)
                if (auto* cv = dynamic_cast<const engine::Canvas*>(c.get()); cv && !cv->enabled())
                    return;
        // The right side is evaluated before the map inserts the new key, so the first object gets
        // 0 and the next 1.
        order[&o] = int(order.size());
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* t = dynamic_cast<const engine::Text*>(c.get()); t && !t->worldSpace)
                texts.push_back(t);
            if (auto* b = dynamic_cast<const engine::Button*>(c.get())) buttons.push_back(b);
        }
        // Testing the child's own flag is enough, because the walk never gets below an inactive
        // parent.
        for (const GameObject* child : o.children())
            if (child->activeSelf() && !child->destroyRequested()) Walk(*child, false);
    }
};
}  // namespace

const engine::FontAtlas* GameFont() {
    // Built on the first call and kept for the rest of the run. A failed load is kept too: later
    // calls return the same null without trying again.
    static std::unique_ptr<engine::FontAtlas> font = [] {
        auto f = std::make_unique<engine::FontAtlas>();
        std::vector<uint32_t> extra = {0x2192, 0x2013, 0x2014, 0x2026, 0x2022, 0x2605, 0x2713};
        const auto icons = engine::IconCodepoints();
        extra.insert(extra.end(), icons.begin(), icons.end());
        std::string error;
        if (!f->Load(FD_FONT_PATH, extra, &error)) f.reset();
        return f;
    }();
    return font.get();
}

std::vector<std::string> CheckLayout(engine::World& world, engine::UiSystem& ui,
                                     engine::Vec2 screen, const engine::FontAtlas& font,
                                     const LayoutRules& rules) {
    (void)world;
    // Turns screen pixels into logical ones: at a device scale of 3, a side of 132 pixels is 44
    // logical. The lower bound keeps a zero scale from dividing by zero.
    const float logical = 1 / std::max(rules.deviceScale, 1e-3f);
    // Has to come before any rectangle is read, so that they all belong to this screen size.
    ui.Layout(screen);
    Walker w;
    // Nested canvases are reached as children of their root; starting from them as well would list
    // their texts and buttons twice.
    for (const engine::Canvas* canvas : ui.canvases())
        if (engine::UiSystem::IsRootCanvas(*canvas)) w.Walk(canvas->gameObject(), true);

    std::vector<std::string> faults;
    const Rect screenRect{0, 0, screen.x, screen.y};
    // Whether what is drawn at `p` belongs to `o`: the topmost target there is `o`, inside
    // it, one of its ancestors, or drawn before it.
    const auto onTop = [&](const GameObject& o, engine::Vec2 p) {
        const GameObject* hit = ui.Raycast(p);
        if (!hit || IsAncestor(hit, &o) || IsAncestor(&o, hit)) return true;
        const auto a = w.order.find(hit), b = w.order.find(&o);
        // An object the walk did not number cannot be ordered, so it does not count as a cover.
        return a == w.order.end() || b == w.order.end() || a->second < b->second;
    };

    std::vector<Shown> shown;
    std::vector<engine::GlyphQuad> glyphs;
    for (const engine::Text* t : w.texts) {
        if (t->text.empty() || t->drawColor().a < 0.05f) continue;
        const Rect r = t->screenRect();
        const float px = t->fontSize * t->pixelScale().y;
        if (px < 1 || r.width <= 0) continue;
        glyphs.clear();
        engine::LayoutText(font, t->text, px, r, t->alignment, glyphs);
        if (glyphs.empty()) continue;
        // The quads carry the distance field's padding; the ink is inside it.
        const float pad = float(engine::FontAtlas::kPadding) * px / engine::FontAtlas::kBaseSize;
        // Starts inside out, so the first glyph sets all four edges; the width and height are
        // filled in after the loop.
        Rect ink{1e30f, 1e30f, 0, 0};
        float x1 = -1e30f, y1 = -1e30f;
        std::vector<float> baselines;
        for (const auto& q : glyphs) {
            ink.x = std::min(ink.x, q.x0 + pad);
            ink.y = std::min(ink.y, q.y0 + pad);
            x1 = std::max(x1, q.x1 - pad);
            y1 = std::max(y1, q.y1 - pad);
            // Counts lines by glyph bottoms: those less than half a font size apart share one. At
            // 20 pixels, bottoms at 100 and 104 are one line, and 124 starts a second.
            if (std::none_of(baselines.begin(), baselines.end(),
                             [&](float b) { return std::abs(b - q.y1) < px * 0.5f; }))
                baselines.push_back(q.y1);
        }
        ink.width = x1 - ink.x;
        ink.height = y1 - ink.y;
        const GameObject& o = t->gameObject();
        const float tol = 1.5f;
        // A word broken across lines, or ink past the box, is a clipped text.
        const bool oneWord = t->text.find_first_of(" \n") == std::string::npos;
        // Leaving the box is reported ahead of leaving the screen, so one text gives at most one
        // of these two faults.
        if (ink.x < r.x - tol || ink.xMax() > r.xMax() + tol || ink.y < r.y - tol ||
            ink.yMax() > r.yMax() + tol || (oneWord && baselines.size() > 1))
            faults.push_back("text \"" + t->text + "\" runs out of its box: " + Path(o));
        else if (!Intersect(ink, screenRect, -1) || ink.x < -tol || ink.xMax() > screen.x + tol ||
                 ink.y < -tol || ink.yMax() > screen.y + tol)
            faults.push_back("text \"" + t->text + "\" runs off the screen: " + Path(o));
        // The 0.01 absorbs float rounding. With a minimum of 12 at scale 3, 36 pixels pass and 35
        // (11.67 logical) fail.
        if (rules.minText > 0 && px * logical < rules.minText - 0.01f)
            faults.push_back("text \"" + t->text + "\" is " + std::to_string(px * logical) +
                             " logical pixels high: " + Path(o));
        // A covered text has had its own size and bounds checked above, but takes no part in the
        // overlap passes.
        if (onTop(o, ink.center())) shown.push_back({t, ink});
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const GameObject& a = shown[i].text->gameObject();
            const GameObject& b = shown[j].text->gameObject();
            if (IsAncestor(&a, &b) || IsAncestor(&b, &a)) continue;
            if (Intersect(shown[i].ink, shown[j].ink, 1))
                faults.push_back("texts overlap: " + Path(a) + " and " + Path(b));
        }

    std::vector<const engine::Button*> reachable;
    for (const engine::Button* b : w.buttons) {
        const Rect r = b->screenRect();
        // A faded-out menu's buttons are not there for the player.
        if (r.width <= 0 || r.height <= 0 || b->groupAlpha() <= 0.05f) continue;
        if (r.x < -1 || r.y < -1 || r.xMax() > screen.x + 1 || r.yMax() > screen.y + 1)
            faults.push_back("button off the screen: " + Path(b->gameObject()));
        // The shorter side decides: 80x120 pixels at scale 2 is 40x60 logical, which fails a
        // minimum of 44.
        if (rules.minControl > 0 &&
            std::min(r.width, r.height) * logical < rules.minControl - 0.01f)
            faults.push_back("button " + std::to_string(int(r.width * logical)) + "x" +
                             std::to_string(int(r.height * logical)) +
                             " logical pixels, too small to press: " + Path(b->gameObject()));
        if (onTop(b->gameObject(), r.center())) {
            reachable.push_back(b);
            continue;
        }
        // Covered: by a dialog (a panel above that holds the whole button) that is fine, by
        // another button it is not.
        const GameObject* hit = ui.Raycast(r.center());
        bool dialog = false;
        // Climbs from the covering object and stops at the first one that also holds the button,
        // since a shared container is not a cover. A panel must take raycasts and not be a button
        // itself.
        for (const GameObject* o = hit; o && !dialog; o = o->parent()) {
            if (IsAncestor(o, &b->gameObject())) break;
            const auto* panel = o->GetComponent<engine::Image>();
            const auto* box = o->GetComponent<engine::RectTransform>();
            if (panel && panel->raycastTarget && box && !o->GetComponent<engine::Button>()) {
                const Rect p = box->screenRect();
                dialog = p.x <= r.x && p.y <= r.y && p.xMax() >= r.xMax() && p.yMax() >= r.yMax();
            }
        }
        if (dialog) continue;
        // Names the nearest button at or above the covering object; a cover that belongs to no
        // button adds no fault.
        for (const GameObject* o = hit; o; o = o->parent())
            if (o->GetComponent<engine::Button>()) {
                faults.push_back("buttons overlap: " + Path(b->gameObject()) + " is under " +
                                 Path(*o));
                break;
            }
    }
    for (size_t i = 0; i < reachable.size(); ++i)
        for (size_t j = i + 1; j < reachable.size(); ++j) {
            const GameObject& a = reachable[i]->gameObject();
            const GameObject& b = reachable[j]->gameObject();
            if (IsAncestor(&a, &b) || IsAncestor(&b, &a)) continue;
            // onTop() tested only the centres, so two reachable buttons can still overlap at their
            // edges; whole rectangles are compared here.
            if (Intersect(reachable[i]->screenRect(), reachable[j]->screenRect(), 1))
                faults.push_back("buttons overlap: " + Path(a) + " and " + Path(b));
        }
    // A notice goes where nothing the player reads or presses is.
    for (const auto& [object, index] : w.order) {
        (void)index;
        // Notices are recognised by this exact object name, so renaming the object would silently
        // end the check.
        if (object->name != "Toast") continue;
        const auto* box = object->GetComponent<engine::RectTransform>();
        if (!box) continue;
        const Rect n = box->screenRect();
        // The notice's own texts lie inside it and are left out.
        for (const Shown& s : shown)
            if (!IsAncestor(object, &s.text->gameObject()) && Intersect(n, s.ink, 1))
                faults.push_back("a notice covers \"" + s.text->text +
                                 "\": " + Path(s.text->gameObject()));
        for (const engine::Button* b : reachable)
            if (Intersect(n, b->screenRect(), 1))
                faults.push_back("a notice covers a button: " + Path(b->gameObject()));
    }
    // Empty when no rule was broken; otherwise it holds the faults of all the passes, not just the
    // first.
    return faults;
}

}  // namespace looktest

#endif  // FD_HAVE_SDL_BACKEND
