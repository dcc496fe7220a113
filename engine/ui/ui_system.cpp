// UiSystem: layout of the widget trees, pointer dispatch, selection and animator ticks.
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_field.h"
#include "engine/ui/world_focus.h"

namespace engine {

namespace {

// True for an object with an enabled Graphic whose raycastTarget is set, or with any enabled
// Button, even one whose own image has raycastTarget off. Rect and group state are not looked at
// here; Raycast tests those.
bool IsRaycastTarget(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (auto* g = AsComponent<Graphic>(c.get()); g && g->enabled() && g->raycastTarget)
            return true;
        if (auto* b = AsComponent<Button>(c.get()); b && b->enabled()) return true;
    }
    return false;
}

// Climbs from the hit object through its parents, so a press on a label or icon inside a button
// counts for that button. A disabled Button is passed over and the climb goes on, but a
// non-interactable one is still returned. Null in gives null out.
Button* NearestButton(GameObject* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* b = AsComponent<Button>(c.get()); b && b->enabled()) return b;
    return nullptr;
}

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    canvases_.reserve(8);
    animators_.reserve(16);
    targets_.reserve(64);
    // Components built before the system existed register now; later ones in OnAttached.
    for (const auto& o : world.objects())
        for (const auto& c : o->components()) {
            if (auto* cv = AsComponent<Canvas>(c.get())) Register(*cv);
            // ui_kinds.h has no bit for this type or the two below, so they are found by RTTI.
            if (auto* a = dynamic_cast<Animator*>(c.get())) Register(*a);
            if (auto* e = dynamic_cast<EventSystem*>(c.get())) Register(*e);
            if (auto* f = dynamic_cast<WorldFocus*>(c.get())) Register(*f);
        }
    world.SetService<UiSystem>(this);
}

UiSystem::~UiSystem() {
    // Clears the service only while it still points here, so a UiSystem that has since taken its
    // place stays reachable.
    if (world_.Get<UiSystem>() == this) world_.SetService<UiSystem>(nullptr);
}

// ---------------------------------------------------------------- registry

void UiSystem::Register(Canvas& c) {
    // The sorted insert below would add a second entry for a canvas already listed, and WalkRoots
    // would then visit its tree twice.
    if (std::find(canvases_.begin(), canvases_.end(), &c) != canvases_.end()) return;
    // Draw order is the objects' creation order, whenever the canvas was added.
    auto at =
        std::upper_bound(canvases_.begin(), canvases_.end(), c.gameObject().id(),
                         [](uint64_t id, const Canvas* x) { return id < x->gameObject().id(); });
    canvases_.insert(at, &c);
}

void UiSystem::Unregister(Canvas& c) {
    std::erase(canvases_, &c);
}
void UiSystem::Register(Animator& a) {
    AddOnce(animators_, a);
}
void UiSystem::Unregister(Animator& a) {
    std::erase(animators_, &a);
}
void UiSystem::Register(EventSystem& e) {
    AddOnce(eventSystems_, e);
}
void UiSystem::Unregister(EventSystem& e) {
    std::erase(eventSystems_, &e);
}
void UiSystem::Register(WorldFocus& f) {
    AddOnce(worldFocus_, f);
}
void UiSystem::Unregister(WorldFocus& f) {
    std::erase(worldFocus_, &f);
}

// An outer canvas counts only while enabled: switch it off and an active canvas nested inside it
// becomes a root of its own, laid out against the whole screen.
bool UiSystem::IsRootCanvas(const Canvas& canvas) {
    const GameObject& o = canvas.gameObject();
    if (!canvas.enabled() || o.destroyRequested() || !o.activeInHierarchy()) return false;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (const Canvas* outer = p->GetComponent<Canvas>(); outer && outer->enabled())
            return false;
    return true;
}

bool UiSystem::inputEnabled() const {
    if (eventSystems_.empty()) return true;
    for (const EventSystem* e : eventSystems_)
        if (e->isActiveAndEnabled()) return true;
    return false;
}

// ---------------------------------------------------------------- layout

template <class F>
void UiSystem::WalkRoots(F& visit) const {
    for (size_t i = 0; i < canvases_.size(); ++i) {
        const Canvas& canvas = *canvases_[i];
        if (!IsRootCanvas(canvas)) continue;
        GameObject& o = canvas.gameObject();
        Node root;
        root.size = screenSize_;
        root.canvasScale =
            CanvasScaleFactor(screenSize_, canvas.referenceResolution, canvas.matchWidthOrHeight);
        // Groups above the canvas still act on it. The state is taken from the parent because
        // Place folds in the canvas object's own groups; starting at the object itself would apply
        // an alpha of 0.5 twice and give 0.25.
        if (o.parent()) root.group = EffectiveGroupState(*o.parent());
        Walk(o, root, true, visit);
    }
}

template <class F>
void UiSystem::Walk(GameObject& o, const Node& parent, bool root, F& visit) const {
    // Each object works on its own copy, so nothing it sets leaks to its siblings. Visiting comes
    // before the children, and Raycast relies on that order to find the topmost hit.
    Node n = parent;
    if (!Place(o, n, root)) return;
    visit(o, n);
    const auto& children = o.children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = *children[i];
        if (child.activeSelf() && !child.destroyRequested()) Walk(child, n, false, visit);
    }
}

bool UiSystem::Place(const GameObject& o, Node& n, bool root) const {
    // On entry n holds the parent's values. They are kept aside because n.size and n.min are
    // overwritten below while the parent's are still needed.
    const Node parent = n;
    const RectTransform* rt = nullptr;
    for (const auto& c : o.components()) {
        const Component* comp = c.get();
        const uint32_t kinds = comp->engineKinds();
        if (kinds & ui_kind::kGroup) {
            ApplyGroup(static_cast<const CanvasGroup&>(*comp), n.group);
        } else if (kinds & ui_kind::kRect) {
            // The first RectTransform on the object wins, and its enabled flag is not consulted.
            if (!rt) rt = static_cast<const RectTransform*>(comp);
        } else if (kinds & ui_kind::kCanvas) {
            if (!root && !comp->enabled())
                return false;  // a switched-off nested canvas hides its tree
        }
    }
    // A root canvas keeps the rect its caller set, the whole screen; its own RectTransform and
    // localScale are not applied.
    if (!root) {
        // Without a RectTransform an object fills its parent's rect, pivot at the centre.
        const Vec2 aMin = rt ? rt->anchorMin : Vec2(0, 0);
        const Vec2 aMax = rt ? rt->anchorMax : Vec2(1, 1);
        const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
        const Vec2 pos = rt ? rt->anchoredPosition * n.canvasScale : Vec2(0, 0);
        const Vec2 delta = rt ? rt->sizeDelta * n.canvasScale : Vec2(0, 0);

        // Worked in unscaled space, y up. With a parent of 800x600 at (0, 0), anchors and pivot
        // (1, 1), anchoredPosition (-10, -10), sizeDelta (100, 50) and canvas scale 2: the box is
        // the point (800, 600), the size is (200, 100), the pivot lands at (780, 580) and min is
        // (580, 480).
        const Vec2 boxMin = parent.min + aMin * parent.size;
        const Vec2 boxSize = (aMax - aMin) * parent.size;
        n.size = boxSize + delta;
        const Vec2 pivotAt = boxMin + boxSize * pivot + pos;
        n.min = pivotAt - n.size * pivot;

        // localScale scales this object and its subtree around the pivot.
        const Vec2 ls(o.transform.localScale.x, o.transform.localScale.y);
        // Offset and scale map layout points to the screen as offset + scale * point, and this
        // offset keeps the pivot where it was. With parent offset 0 and scale 1, a pivot at 100
        // and localScale 2, offset becomes -100: the point 100 still maps to 100, and 110 maps to
        // 120.
        n.offset = parent.offset + parent.scale * pivotAt * (Vec2(1, 1) - ls);
        n.scale = parent.scale * ls;
    }
    return true;
}

// Computes one object's rect from the current hierarchy by running Place down its own chain of
// parents, without walking the whole tree or writing to any element. On false, out is left
// untouched.
bool UiSystem::RectOf(const GameObject& object, Rect& out) const {
    if (!object.activeInHierarchy() || object.destroyRequested()) return false;
    // The chain from the object up to the root canvas that lays it out.
    constexpr int kDepth = 64;
    const GameObject* chain[kDepth];
    int depth = 0, rootAt = -1;
    const Canvas* rootCanvas = nullptr;
    for (const GameObject* o = &object; o && depth < kDepth; o = o->parent()) {
        if (o != &object && o->destroyRequested()) return false;
        chain[depth] = o;
        // The highest enabled canvas is the only one that can be a root (the first canvas of
        // each object, as a lookup by type finds it).
        for (const auto& comp : o->components()) {
            if (!(comp->engineKinds() & ui_kind::kCanvas)) continue;
            if (comp->enabled()) {
                // Overwritten at each enabled canvas met on the climb, so the highest one remains
                // at the end.
                rootAt = depth;
                rootCanvas = static_cast<const Canvas*>(comp.get());
            }
            break;
        }
        ++depth;
    }
    if (!rootCanvas || !IsRootCanvas(*rootCanvas) ||
        std::find(canvases_.begin(), canvases_.end(), rootCanvas) == canvases_.end())
        return false;
    Node n;
    n.size = screenSize_;
    n.canvasScale = CanvasScaleFactor(screenSize_, rootCanvas->referenceResolution,
                                      rootCanvas->matchWidthOrHeight);
    // Runs from the root down, n serving as the parent for the next step. Group state is not
    // seeded from above the canvas since only the rect is returned.
    for (int i = rootAt; i >= 0; --i)
        if (!Place(*chain[i], n, i == rootAt)) return false;
    out = ToScreen(n);
    return true;
}

// Maps both corners, then orders them, because a negative localScale swaps them and would give a
// negative size. The flip to y down uses the upper edge: on a 600-high screen, a widget from y 480
// to 580 gets y = 20 and height 100.
Rect UiSystem::ToScreen(const Node& n) const {
    const Vec2 a = n.offset + n.scale * n.min;
    const Vec2 b = n.offset + n.scale * (n.min + n.size);
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, screenSize_.y - y1, x1 - x0, y1 - y0};
}

void UiElement::Refresh() const {
    if (UiSystem* ui = world().Get<UiSystem>()) ui->EnsureLayout();
}

bool UiElement::laidOut() const {
    UiSystem* ui = world().Get<UiSystem>();
    if (!ui) return false;
    ui->EnsureLayout();
    // An element that drops out keeps its old stamp: reached in pass 4 and hidden before pass 5,
    // it still says 4 and reports false, though its old rect remains readable. Zero means no pass
    // has reached it.
    return layoutPass_ != 0 && layoutPass_ == ui->layoutPass();
}

void UiSystem::SetScreenSize(Vec2 screenSize) {
    if (screenSize == screenSize_) return;
    screenSize_ = screenSize;
    // Only marks the layout stale; the work waits for the next EnsureLayout, so several resizes in
    // a row cost one pass.
    sizeChanged_ = true;
}

void UiSystem::EnsureLayout() {
    // Widget fields are not compared here. A moved anchor shows in the readers once the frame
    // count, structure revision or screen size changes, or Layout is called directly.
    if (layoutPass_ != 0 && !sizeChanged_ && layoutStep_ == world_.time().frameCount &&
        layoutRevision_ == world_.structureRevision())
        return;
    Layout(screenSize_);
}

void UiSystem::Layout(Vec2 screenSize) {
    screenSize_ = screenSize;
    // The bookkeeping is set before the walk, so an EnsureLayout call made during it finds the
    // layout current and does not recurse.
    sizeChanged_ = false;
    layoutStep_ = world_.time().frameCount;
    layoutRevision_ = world_.structureRevision();
    ++layoutPass_;
    auto store = [this](GameObject& o, const Node& n) {
        const Rect r = ToScreen(n);
        // The absolute value keeps font sizes positive on mirrored widgets: canvas scale 1.5 with
        // localScale -2 gives 3.
        const Vec2 px = n.canvasScale * glm::abs(n.scale);
        for (const auto& c : o.components()) {
            Component* comp = c.get();
            const uint32_t kinds = comp->engineKinds();
            if (kinds & ui_kind::kElement) {
                auto* e = static_cast<UiElement*>(comp);
                e->screenRect_ = r;
                e->pixelScale_ = px;
                e->groupAlpha_ = n.group.alpha;
                e->layoutPass_ = layoutPass_;
            } else if (kinds & ui_kind::kCanvas) {
                static_cast<Canvas*>(comp)->scaleFactor_ = n.canvasScale;
            }
        }
    };
    WalkRoots(store);
    for (const Canvas* c : canvases_)
        if (IsRootCanvas(*c)) {
            // With several root canvases the first in draw order sets the system-wide factor, just
            // stored by the walk above.
            scaleFactor_ = c->scaleFactor();
            return;
        }
    scaleFactor_ = CanvasScaleFactor(screenSize, {1920, 1080}, 0.5f);  // a default Canvas
}

// ---------------------------------------------------------------- pointer

GameObject* UiSystem::Raycast(Vec2 p) const {
    GameObject* hit = nullptr;
    auto test = [&](GameObject& o, const Node& n) {
        // Later hits replace earlier ones, so the result is the topmost: children over parents,
        // later siblings over earlier, later canvases over earlier. A group that blocks nothing
        // skips only this object; the walk still reaches its children, where a group may ignore
        // its parents.
        if (n.group.blocksRaycasts && IsRaycastTarget(o) && ToScreen(n).Contains(p)) hit = &o;
    };
    WalkRoots(test);
    return hit;
}

Button* UiSystem::ButtonAt(Vec2 p) const {
    return NearestButton(Raycast(p));
}

bool UiSystem::IsPointerOverWidget(Vec2 p) const {
    return inputEnabled() && Raycast(p) != nullptr;
}

// Appends to targets_ without clearing it; GatherTargets clears it and refreshes the layout first.
void UiSystem::GatherButtons() {
    FocusTarget t;
    auto gather = [&](GameObject& o, const Node& n) {
        if (!n.group.blocksRaycasts) return;
        for (const auto& c : o.components())
            if (auto* b = AsComponent<Button>(c.get()); b && b->enabled()) {
                if (Counts(o, t)) targets_.push_back(t);
                // Ends this object only, after its first enabled Button, the same one Counts
                // picks; its children are still walked.
                return;
            }
    };
    WalkRoots(gather);
}

void UiSystem::PointerMove(Vec2 p) {
    if (!inputEnabled()) {
        hovered_.reset();
        return;
    }
    hovered_ = NearestButton(Raycast(p));
}

bool UiSystem::PointerDown(Vec2 p) {
    if (!inputEnabled()) {
        pressed_.reset();
        pressTaken_ = false;
        return false;
    }
    GameObject* target = Raycast(p);
    Button* b = NearestButton(target);
    hovered_ = b;
    pressed_ = b;
    // A plain panel takes the press too, even with no button on it or above it.
    pressTaken_ = target != nullptr;
    // Pressing empty space, a bare panel or a non-interactable button clears the selection.
    if (selectOnPress) SetSelected(b && b->IsInteractable() ? &b->gameObject() : nullptr);
    return pressTaken_;
}

bool UiSystem::PointerUp(Vec2 p) {
    if (!inputEnabled()) {
        pressed_.reset();
        pressTaken_ = false;
        return false;
    }
    GameObject* target = Raycast(p);
    Button* b = NearestButton(target);
    Button* down = pressed_.get();
    // A press that began on a widget stays taken when released outside it, so the world does not
    // get the end of a press it never saw begin.
    const bool taken = pressTaken_ || target != nullptr;
    hovered_ = b;
    pressed_.reset();
    pressTaken_ = false;
    // Clicks only when press and release resolve to the same button; sliding from one to another
    // clicks neither. It comes last, with the pointer state already settled, because the handler
    // may call back into this system.
    if (down && down == b) down->Click();
    return taken;
}

void UiSystem::SetSelected(GameObject* object) {
    // Must be read before selected_ changes, so the old field can redraw without its caret.
    TextField* before = selected_ ? selected_->GetComponent<TextField>() : nullptr;
    selected_ = object;
    TextField* now = selected_ ? selected_->GetComponent<TextField>() : nullptr;
    if (before != now) {
        if (before) before->Refresh(false);
        if (now) now->Refresh(true);
    }
}

void UiSystem::TypeText(std::string_view utf8) {
    // Text arriving with input off or nothing selected is dropped, not queued.
    if (!inputEnabled() || !selected_) return;
    TextField* field = selected_->GetComponent<TextField>();
    if (field && field->IsTypable()) field->Type(utf8);
}

// Tests the same conditions as TypeText and Backspace, so true means a key sent now would reach a
// field.
bool UiSystem::typing() const {
    if (!inputEnabled() || !selected_) return false;
    const TextField* field = selected_->GetComponent<TextField>();
    return field && field->IsTypable();
}

void UiSystem::Backspace() {
    if (!inputEnabled() || !selected_) return;
    TextField* field = selected_->GetComponent<TextField>();
    if (field && field->IsTypable()) field->Backspace();
}

// ---------------------------------------------------------------- animators

void UiSystem::Tick(float engineDeltaTime) {
    // By index: an animation may add animators.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        // Checked at each animator's turn, so one switched off by an earlier animation in this
        // tick is skipped.
        if (a->isActiveAndEnabled() && !a->gameObject().destroyRequested())
            a->Tick(engineDeltaTime);
    }
}

}  // namespace engine
