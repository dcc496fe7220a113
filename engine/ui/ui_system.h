// UiSystem: lays out every widget tree, routes the pointer to the topmost widget, holds the
// selection and the keyboard focus, and ticks the animators. One per world, owned by the
// runtime.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_query.h"  // FindButtonByLabel, ScreenCenter

namespace engine {

class Animator;
class Button;
class Canvas;
class EventSystem;
class GameObject;
class World;
class WorldFocus;

// Hit testing: the target of a pointer is the last widget in draw order (root canvases in
// creation order, each tree depth-first, children after their parent and in child order)
// that is active, contains the point, is a raycast target (an enabled Image or Text with
// raycastTarget, or an enabled Button) and whose enclosing groups all block raycasts.
// Group alpha plays no part. A click on a Button is a press and a release whose targets
// both lie in that button (the target itself or its nearest Button ancestor).
//
// Hit tests compute rects afresh from the hierarchy as it is now, against the last screen
// size, so a widget shown or moved since the last Layout is hit where it now is.
class UiSystem {
  public:
    explicit UiSystem(World& world);  // destroy it before the world
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Computes every widget's screen rect, pixel scale and group alpha under every active
    // root canvas. Allocates nothing.
    void Layout(Vec2 screenSize);
    // Lays out only when the results may be stale: the screen size changed, the tree changed
    // shape (World::structureRevision), or a step ran since (widget fields are plain fields,
    // so a step may have moved one). Every reader of the results calls it, so a step that
    // nobody draws or reads costs no layout, and a displayed frame at most one.
    void EnsureLayout();
    // The size the next layout and hit tests use; a change makes the layout stale.
    // Where one object's rect stands on the screen now, as a full layout would place it,
    // from the chain of its parents alone; false when a layout would not reach it.
    bool RectOf(const GameObject& object, Rect& out) const;
    void SetScreenSize(Vec2 screenSize);
    Vec2 screenSize() const { return screenSize_; }  // 1920 x 1080 until the first Layout
    // Scale of the first root canvas at the last layout; with no canvas, what a canvas of
    // default settings would have.
    // Counts layouts; an element reached by the latest one is laidOut().
    uint64_t layoutPass() const { return layoutPass_; }
    float scaleFactor() const { return scaleFactor_; }

    // Pointer input in screen pixels (origin top-left, y down). True when the event
    // landed on a widget, so the world must not also get it; a release also counts when
    // it ends a press that a widget took. While every EventSystem is switched off they
    // return false and reach no widget (a press held meanwhile is dropped, never a click).
    bool PointerDown(Vec2 screenPos);
    bool PointerUp(Vec2 screenPos);
    void PointerMove(Vec2 screenPos);
    // Whether a press here would land on a widget (false while input is switched off).
    bool IsPointerOverWidget(Vec2 screenPos) const;
    // The widget a press here would land on were input on, or null.
    GameObject* Raycast(Vec2 screenPos) const;
    // The button a press here would press (the widget hit or its nearest button), or null.
    Button* ButtonAt(Vec2 screenPos) const;
    // False when EventSystems exist and none is active and enabled.
    bool inputEnabled() const;

    // On a press the selection moves to the interactable button pressed, or clears when
    // the press lands elsewhere (as the common UI toolkits do). Off: only code selects.
    bool selectOnPress = true;
    GameObject* selected() const { return selected_.get(); }
    void SetSelected(GameObject* object);
    // The button held down since the last press (null once released), and the one under
    // the pointer since its last move.
    Button* pressedButton() const { return pressed_.get(); }
    Button* hoveredButton() const { return hovered_.get(); }

    // Typing goes to the selected TextField, if one is selected and interactable.
    void TypeText(std::string_view utf8);
    // A TextField takes typing now (so a space is text, not a focus key).
    bool typing() const;
    void Backspace();

    // ---- keyboard and gamepad focus (ui_focus.cpp)
    // One target holds the focus: a button a pointer could press now (active, enabled,
    // interactable, every group above it blocking raycasts, its centre on screen and a press
    // there landing on it, not on a modal's backdrop say) or a WorldFocus whose tap point
    // no widget covers. The focus shows from the first focus key on and hides when the
    // pointer is used (the engine calls HideFocus), so a mouse player never sees it.
    enum class FocusMove { Show, Next, Previous, Up, Down, Left, Right };
    // A focus key. Hidden, any move only shows the focus; shown, Next/Previous go through
    // the targets in reading order (rows top to bottom, each left to right, wrapping) and the
    // arrows to the nearest target that way. When the focused target no longer counts, the
    // focus goes to the first target in reading order. False while input is switched off.
    bool MoveFocus(FocusMove move);
    // The point a tap on the focused target lands on, and its rect on screen (for the
    // ring); false when the focus is hidden or its target does not count now.
    bool FocusPoint(Vec2& tapAt, Rect* ring = nullptr);
    // The focused target while the focus shows and it counts; else null.
    GameObject* focused();
    bool focusShown() const { return focusShown_; }
    void HideFocus() { focusShown_ = false; }
    // While the focus is hidden, whether an arrow key shows it (true) or is left to the
    // scene (false: the mission's arrows turn its camera until Tab, Enter or Space).
    bool arrowsShowFocus = true;
    // A new scene: the focus hidden and on nothing, the arrows back to the default.
    void ResetFocus();

    // Advances every active, enabled Animator by engine delta time.
    void Tick(float engineDeltaTime);

    // Registered canvases in creation order, root or nested: the renderer's starting points.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // A root canvas: enabled, active, no enabled Canvas above it.
    static bool IsRootCanvas(const Canvas& canvas);

  private:
    friend class Canvas;
    friend class Animator;
    friend class EventSystem;
    friend class WorldFocus;
    void Register(Canvas& c);
    void Unregister(Canvas& c);
    void Register(Animator& a);
    void Unregister(Animator& a);
    void Register(EventSystem& e);
    void Unregister(EventSystem& e);
    void Register(WorldFocus& f);
    void Unregister(WorldFocus& f);

    struct FocusTarget {
        GameObject* object = nullptr;
        Rect rect;
        Vec2 tapAt{0, 0};
    };
    // Whether the target counts now, with where it is.
    bool Counts(GameObject& object, FocusTarget& out) const;
    // Every target that counts, in reading order, into targets_.
    void GatherTargets();
    void GatherButtons();  // appends the buttons that count, in draw order
    void FocusOn(GameObject* object);

    // Layout state of one object, handed down to its children. Unscaled rect in pixels,
    // y up, mapped to the screen (still y up) by offset + scale * p.
    struct Node {
        Vec2 min{0, 0};
        Vec2 size{0, 0};
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
        float canvasScale = 1;
        GroupState group;
    };
    // Calls visit(object, node) on every active object of every root canvas, in draw order.
    template <class F>
    void WalkRoots(F& visit) const;
    template <class F>
    void Walk(GameObject& object, const Node& parent, bool root, F& visit) const;
    // The node of `object` from its parent's (n on entry); false when it hides its tree.
    bool Place(const GameObject& object, Node& n, bool root) const;
    Rect ToScreen(const Node& n) const;

    World& world_;
    Vec2 screenSize_{1920, 1080};
    float scaleFactor_ = 1;
    std::vector<Canvas*> canvases_;
    std::vector<Animator*> animators_;
    std::vector<EventSystem*> eventSystems_;
    std::vector<WorldFocus*> worldFocus_;
    std::vector<FocusTarget> targets_;  // scratch of GatherTargets, kept for its capacity
    Ref<GameObject> focus_;
    bool focusShown_ = false;
    Ref<GameObject> selected_;
    Ref<Button> pressed_;
    Ref<Button> hovered_;
    bool pressTaken_ = false;  // the current press landed on a widget
    uint64_t layoutPass_ = 0;
    uint64_t layoutStep_ = 0;      // the engine step of the latest layout
    uint64_t layoutRevision_ = 0;  // the world's structure revision at the latest layout
    bool sizeChanged_ = false;
};

}  // namespace engine
