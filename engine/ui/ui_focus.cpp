// UiSystem's keyboard and gamepad focus: which targets count, reading order, spatial moves.
#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_focus.h"

namespace engine {

namespace {

bool OnScreen(Vec2 p, Vec2 screen) {
    return p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y;
}

Button* EnabledButton(GameObject& o) {
    for (const auto& c : o.components())
        if (auto* b = AsComponent<Button>(c.get()); b && b->enabled()) return b;
    return nullptr;
}

WorldFocus* EnabledWorldFocus(GameObject& o) {
    for (const auto& c : o.components())
        if (auto* f = dynamic_cast<WorldFocus*>(c.get()); f && f->enabled()) return f;
    return nullptr;
}

}  // namespace

bool UiSystem::Counts(GameObject& o, FocusTarget& out) const {
    if (o.destroyRequested() || !o.activeInHierarchy()) return false;
    out.object = &o;
    if (Button* b = EnabledButton(o)) {
        // The pointer's own rule: a press at the centre must land on this very button.
        if (!b->IsInteractable() || !b->laidOut() || !EffectiveGroupState(o).blocksRaycasts)
            return false;
        out.rect = b->screenRect();
        out.tapAt = out.rect.center();
        return out.rect.width > 0 && out.rect.height > 0 && OnScreen(out.tapAt, screenSize_) &&
               ButtonAt(out.tapAt) == b;
    }
    if (WorldFocus* f = EnabledWorldFocus(o)) {
        // A tap meant for the world reaches it only where no widget takes it.
        return f->onScreen && f->onScreen(out.rect, out.tapAt) &&
               OnScreen(out.tapAt, screenSize_) && Raycast(out.tapAt) == nullptr;
    }
    return false;
}

void UiSystem::GatherTargets() {
    EnsureLayout();
    targets_.clear();
    GatherButtons();
    FocusTarget t;
    for (WorldFocus* f : worldFocus_)
        if (f->isActiveAndEnabled() && Counts(f->gameObject(), t)) targets_.push_back(t);

    // Reading order: by the centre's height, then rows (centres closer than half the smaller
    // height) left to right.
    std::sort(targets_.begin(), targets_.end(), [](const FocusTarget& a, const FocusTarget& b) {
        return a.tapAt.y < b.tapAt.y || (a.tapAt.y == b.tapAt.y && a.tapAt.x < b.tapAt.x);
    });
    for (size_t row = 0; row < targets_.size();) {
        const FocusTarget& first = targets_[row];
        size_t end = row + 1;
        while (end < targets_.size() &&
               targets_[end].tapAt.y - first.tapAt.y <
                   0.5f * std::min(first.rect.height, targets_[end].rect.height))
            ++end;
        std::sort(targets_.begin() + long(row), targets_.begin() + long(end),
                  [](const FocusTarget& a, const FocusTarget& b) { return a.tapAt.x < b.tapAt.x; });
        row = end;
    }
}

void UiSystem::FocusOn(GameObject* object) {
    GameObject* before = focus_.get();
    focus_ = object;
    if (before == object) return;
    // Typing goes where the focus is, as a press on a field would send it.
    if (object && object->GetComponent<TextField>())
        SetSelected(object);
    else if (before && selected_.get() == before && before->GetComponent<TextField>())
        SetSelected(nullptr);
}

bool UiSystem::MoveFocus(FocusMove move) {
    if (!inputEnabled()) return false;
    GatherTargets();
    const bool wasShown = focusShown_;
    focusShown_ = true;
    GameObject* current = focus_.get();
    const auto at = std::find_if(targets_.begin(), targets_.end(),
                                 [current](const FocusTarget& t) { return t.object == current; });
    if (at == targets_.end()) {
        FocusOn(targets_.empty() ? nullptr : targets_.front().object);
        return true;
    }
    if (!wasShown || move == FocusMove::Show) return true;

    const size_t i = size_t(at - targets_.begin());
    const size_t n = targets_.size();
    if (move == FocusMove::Next) {
        FocusOn(targets_[(i + 1) % n].object);
        return true;
    }
    if (move == FocusMove::Previous) {
        FocusOn(targets_[(i + n - 1) % n].object);
        return true;
    }
    Vec2 dir{0, 0};
    if (move == FocusMove::Up) dir = {0, -1};
    if (move == FocusMove::Down) dir = {0, 1};
    if (move == FocusMove::Left) dir = {-1, 0};
    if (move == FocusMove::Right) dir = {1, 0};
    // The nearest target that way; one off to the side counts double, so a straight
    // neighbour wins over a closer diagonal one.
    const Vec2 from = at->tapAt;
    GameObject* best = nullptr;
    float bestScore = 0;
    for (const FocusTarget& t : targets_) {
        const Vec2 d = t.tapAt - from;
        const float ahead = d.x * dir.x + d.y * dir.y;
        if (t.object == current || ahead < 1) continue;
        const float score = ahead + 2 * std::abs(d.x * dir.y - d.y * dir.x);
        if (!best || score < bestScore) {
            best = t.object;
            bestScore = score;
        }
    }
    if (best) FocusOn(best);
    return true;
}

bool UiSystem::FocusPoint(Vec2& tapAt, Rect* ring) {
    GameObject* o = focus_.get();
    if (!focusShown_ || !o || !inputEnabled()) return false;
    EnsureLayout();
    FocusTarget t;
    if (!Counts(*o, t)) return false;
    tapAt = t.tapAt;
    if (ring) *ring = t.rect;
    return true;
}

GameObject* UiSystem::focused() {
    Vec2 at;
    return FocusPoint(at) ? focus_.get() : nullptr;
}

void UiSystem::ResetFocus() {
    focus_.reset();
    focusShown_ = false;
    arrowsShowFocus = true;
}

}  // namespace engine
