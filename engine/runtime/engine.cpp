// Engine: owns the layers and runs the step in its fixed order.
#include "engine/runtime/engine.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Drives a world and its physics, UI, render and audio services one step at a time. Events come
// from the platform or a replay source, pass through ReadInput and Apply into input_, and are
// offered to the UI before components run their updates. Services advance after the components,
// and deferred destroys and a requested scene load close the step. LoadScene only records a name
// for that point, whereas LoadSceneNow replaces the scene on the spot.
Engine::Engine(Platform& platform, uint64_t seed) : platform_(platform) {
    // The world is created first so the services can register with it; it is destroyed
    // before them (see the member order) so its components can still detach.
    auto world = std::make_unique<World>(seed);
    physics_ = std::make_unique<PhysicsWorld>(*world);
    ui_ = std::make_unique<UiSystem>(*world);
    render_ = std::make_unique<RenderSystem>(*world);
    audio_ = std::make_unique<AudioSystem>(*world);
    audio_->SetSink(platform_.Audio());
    render_->SetParticlesSimulated(platform_.DrawsFrames());
    // Moving the pointer leaves the World at the same address, so the references the services took
    // above stay valid.
    world_ = std::move(world);
    world_->SetService<Engine>(this);
    world_->SetService<Input>(&input_);
    input_.screenSize = platform_.ScreenSize();
    render_->SetScreenSize(input_.screenSize);
}

Engine::~Engine() {
    // Objects first, while the services they detach from still live; then the services,
    // which unregister from the world; the world itself last.
    world_->DestroyAll();
    // The explicit order matters: left to the member order, world_ would be destroyed first and
    // service destructors such as RenderSystem's would reach into a dead world.
    audio_.reset();
    render_.reset();
    ui_.reset();
    physics_.reset();
    world_.reset();
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return scenes_.count(std::string(name)) != 0;
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : scenes_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

void Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("no scene named '" + std::string(name) + "'");
        return;
    }
    // A later request in the same step overwrites an earlier one, so the last name wins.
    pendingScene_ = std::string(name);
}

void Engine::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("no scene named '" + std::string(name) + "'");
        return;
    }
    // The copy keeps the name valid even if its characters belong to something the old scene's
    // teardown destroys.
    DoLoadScene(std::string(name));
}

void Engine::DoLoadScene(const std::string& name) {
    for (size_t i = 0; i < sceneLoadingHooks_.size(); ++i) sceneLoadingHooks_[i](name);
    world_->DestroyNonPersistent();
    ui_->ResetFocus();
    world_->SetActiveScene(name);
    world_->BeginBuild();
    // Both load calls check HasScene first and scenes are not unregistered, so at() finds the
    // builder.
    scenes_.at(name)(*this);
    world_->EndBuild();
    world_->SendSceneLoaded(name);
    for (size_t i = 0; i < sceneLoadedHooks_.size(); ++i) sceneLoadedHooks_[i](name);
}

void Engine::Apply(const InputEvent& ev) {
    // Hooks run before any handling, so a recording also holds the keys that the focus takes
    // below.
    for (size_t i = 0; i < inputHooks_.size(); ++i) inputHooks_[i](ev);
    switch (ev.kind) {
        case InputEvent::Kind::PointerDown:
            ui_->HideFocus();
            input_.pointerPosition = ev.position;
            input_.pointerPressed = true;
            input_.pointerHeld = true;
            input_.pressOverUi = ui_->PointerDown(ev.position);
            break;
        case InputEvent::Kind::PointerUp:
            ui_->HideFocus();
            input_.pointerPosition = ev.position;
            input_.pointerReleased = true;
            input_.pointerHeld = false;
            input_.releaseOverUi = ui_->PointerUp(ev.position);
            break;
        case InputEvent::Kind::PointerMove:
            // A mouse that moves is back in use; a move to where it already is (a window
            // that reports the pointer again) is not.
            if (ev.position != input_.pointerPosition) ui_->HideFocus();
            input_.pointerPosition = ev.position;
            ui_->PointerMove(ev.position);
            break;
        case InputEvent::Kind::KeyDown:
            // Leaving here keeps a key used by the focus out of both key arrays; its later KeyUp
            // merely writes false again.
            if (FocusKey(ev.key)) break;
            input_.keysHeld[int(ev.key)] = true;
            input_.keysPressed[int(ev.key)] = true;
            if (ev.key == Key::Backspace) ui_->Backspace();
            break;
        case InputEvent::Kind::Text:
            ui_->TypeText(ev.text);
            break;
        case InputEvent::Kind::KeyUp:
            input_.keysHeld[int(ev.key)] = false;
            break;
        case InputEvent::Kind::Resize:
            input_.screenSize = ev.position;
            ui_->SetScreenSize(input_.screenSize);
            render_->SetScreenSize(input_.screenSize);
            break;
        case InputEvent::Kind::Quit:
            Quit();
            break;
    }
}

// Turns a key into a focus move or a tap and returns true only when the interface used it. Arrows
// stay with the scene until the focus is shown, unless arrowsShowFocus is set. Enter and Space tap
// the focused target, or ask for the focus to be shown when there is no point to tap.
bool Engine::FocusKey(Key key) {
    using Move = UiSystem::FocusMove;
    const bool shown = ui_->focusShown();
    Move move = Move::Show;
    switch (key) {
        case Key::Tab:
            move = Move::Next;
            break;
        case Key::BackTab:
            move = Move::Previous;
            break;
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
            if (!shown && !ui_->arrowsShowFocus) return false;
            move = key == Key::Up     ? Move::Up
                   : key == Key::Down ? Move::Down
                   : key == Key::Left ? Move::Left
                                      : Move::Right;
            break;
        case Key::Space:
            if (ui_->typing()) return false;  // a space typed into a field
            [[fallthrough]];
        case Key::Enter: {
            Vec2 at;
            if (shown && ui_->FocusPoint(at)) {
                // Not while a real press is held: that press ends where the pointer lifts.
                if (!input_.pointerHeld) TapAt(at);
                input_.focusKeyPressed = true;
                return true;
            }
            break;  // shows the focus (again, on the first target when its own went away)
        }
        default:
            return false;
    }
    // When the move is refused, Apply goes on to record the key as ordinary input for the scene.
    if (!ui_->MoveFocus(move)) return false;
    input_.focusKeyPressed = true;
    return true;
}

// Sets both pointer flags in one step, as a quick real tap would, so ReadInput then holds back a
// further press, release or focus tap. Unlike a real pointer event it does not hide the focus.
void Engine::TapAt(Vec2 at) {
    input_.pointerPosition = at;
    input_.pointerPressed = input_.pointerReleased = true;
    input_.pressOverUi = ui_->PointerDown(at);
    input_.releaseOverUi = ui_->PointerUp(at);
    input_.pointerHeld = false;
}

void Engine::ReadInput() {
    // Only the one-step flags are cleared; pointerHeld and keysHeld last until a release or key-up
    // event changes them.
    input_.pointerPressed = input_.pointerReleased = false;
    input_.pressOverUi = input_.releaseOverUi = false;
    for (bool& k : input_.keysPressed) k = false;
    input_.focusKeyPressed = false;
    input_.screenSize = platform_.ScreenSize();
    ui_->SetScreenSize(input_.screenSize);
    render_->SetScreenSize(input_.screenSize);

    InputEvent ev;
    if (inputSource_) {
        // A replay: the window still closes and resizes, but the player's own pointer and
        // keys do not interfere.
        while (platform_.PollEvent(ev))
            if (ev.kind == InputEvent::Kind::Quit || ev.kind == InputEvent::Kind::Resize) Apply(ev);
        input_.screenSize = platform_.ScreenSize();
        render_->SetScreenSize(input_.screenSize);
    }
    while (true) {
        // The held-back event goes before newer ones to keep their order. The flags were cleared
        // above, so it cannot be held back a second time.
        if (carry_) {
            ev = *carry_;
            carry_.reset();
        } else if (inputSource_ ? !inputSource_(ev) : !platform_.PollEvent(ev)) {
            break;
        }
        const bool secondPress = ev.kind == InputEvent::Kind::PointerDown && input_.pointerPressed;
        const bool secondRelease = ev.kind == InputEvent::Kind::PointerUp && input_.pointerReleased;
        // Enter on the focus taps: a second tap in one step waits too.
        const bool secondTap = ev.kind == InputEvent::Kind::KeyDown &&
                               (ev.key == Key::Enter || ev.key == Key::Space) &&
                               input_.pointerPressed && ui_->focusShown();
        // Stopping here leaves the later events queued at their source. For down, up, down, up,
        // this step takes the first pair, the second down is carried over, and the next step takes
        // it with its release.
        if (secondPress || secondRelease || secondTap) {
            carry_ = ev;
            break;
        }
        Apply(ev);
    }
}

void Engine::Step() {
    // Time advances before input and updates, so they all see the time of this step.
    world_->time().Advance();
    ReadInput();
    for (size_t i = 0; i < stepHooks_.size(); ++i) stepHooks_[i]();

    world_->AwakePending();
    world_->StartPending();
    world_->UpdateAll();
    physics_->Step();

    const float dt = world_->time().deltaTime;
    world_->RunRoutines();
    ui_->Tick(dt);
    render_->Step(dt);
    audio_->Step(dt);

    // Destroys requested during the step are carried out before a scene load begins its own
    // teardown.
    world_->FlushDestroys();
    if (pendingScene_) {
        std::string name = std::move(*pendingScene_);
        // The request is cleared before loading, so a LoadScene call made by the new scene's
        // builder or hooks survives and is handled at the end of the next step.
        pendingScene_.reset();
        DoLoadScene(name);
    }
}

void Engine::RunSteps(int steps) {
    for (int i = 0; i < steps && !platform_.QuitRequested(); ++i) Step();
}

void Engine::RunSeconds(double seconds) {
    // The small margin absorbs rounding: sixty steps of 1/60 s may add up to slightly under 1,
    // which would otherwise cost a sixty-first step.
    const double end = world_->time().unscaledTime + seconds - 1e-9;
    while (world_->time().unscaledTime < end && !platform_.QuitRequested()) Step();
}

void Engine::RunQuitSave() {
    if (!quitSent_) world_->SendApplicationQuit();
}

void Engine::Quit() {
    if (quitSent_) return;
    // Set before anything is sent, so a component or hook that calls Quit again returns at once
    // instead of recursing.
    quitSent_ = true;
    world_->SendApplicationQuit();
    for (auto& hook : quitHooks_) hook();
    // The platform is told last, after the components and quit hooks have finished their work.
    platform_.Quit();
}

}  // namespace engine
