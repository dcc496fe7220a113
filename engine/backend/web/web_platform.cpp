// The page's platform: WebGL 2 context, html5.h event handlers, canvas size, visibility.
#include "engine/backend/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstring>

#include "engine/backend/shared/gles_renderer.h"
#include "engine/backend/shared/openal_sink.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// data is the this pointer that Open passed when it registered the handlers.
WebPlatform* Self(void* data) {
    return static_cast<WebPlatform*>(data);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    WebPlatform& p = *Self(data);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // Mouse moves are dropped while a finger is down, so the pointer does not jump between the
        // two.
        if (p.finger().down()) return EM_FALSE;  // a touch is the pointer now
        p.Push({InputEvent::Kind::PointerMove, p.FromCss(e->targetX, e->targetY)});
        return EM_FALSE;
    }
    // Only the main button acts; the others keep the browser's behaviour, such as the context
    // menu.
    if (e->button != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) p.UnlockAudio();
    p.Push({type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEvent::Kind::PointerDown
                                               : InputEvent::Kind::PointerUp,
            p.FromCss(e->targetX, e->targetY)});
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    WebPlatform& p = *Self(data);
    using Phase = FirstFinger::Phase;
    // A cancelled touch lands in End too, so the pointer is released when the system takes the
    // touch away.
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::Start
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Move
                                                             : Phase::End;
    if (phase == Phase::Start) p.UnlockAudio();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists unchanged fingers as well; these would otherwise repeat their last
        // position.
        if (!t.isChanged) continue;
        InputEvent ev;
        if (p.finger().Translate(phase, t.identifier, p.FromCss(t.targetX, t.targetY), ev))
            p.Push(ev);
    }
    // Taken: no scrolling, zooming, or the mouse events a browser makes up from a touch.
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    WebPlatform& p = *Self(data);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down) p.UnlockAudio();
    Key key = KeyFromDomCode(e->code, e->key);
    // Typed text for the text fields: one printable character.
    if (down && !e->ctrlKey && !e->metaKey && !e->altKey && std::strlen(e->key) > 0 &&
        (static_cast<unsigned char>(e->key[0]) >= 0x80 ||
         (std::strlen(e->key) == 1 && e->key[0] >= ' '))) {
        // The test above tells characters from key names: "a" is one byte and "é" starts at 0x80
        // or above, while "Enter" is several ASCII bytes. This comes before the None check, so
        // letters without a Key still type.
        InputEvent text{InputEvent::Kind::Text};
        text.text = e->key;
        p.Push(text);
    }
    if (key == Key::None) return EM_FALSE;  // the browser's own keys (reload, devtools) work
    // A held key reaches the game as one press. Backspace is let through so that holding it keeps
    // deleting, and repeated text was already pushed above.
    if (down && e->repeat && key != Key::Backspace) return EM_TRUE;
    if (down && ((e->altKey && key == Key::Enter) || key == Key::F11)) {
        p.SetFullscreen(!p.Fullscreen());
        return EM_TRUE;
    }
    // Done after the repeat and fullscreen checks, which therefore see the plain Tab.
    if (key == Key::Tab && e->shiftKey) key = Key::BackTab;
    InputEvent ev{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    ev.key = key;
    p.Push(ev);
    if (key == Key::BackTab && !down) {  // its release matches its press, shift or not
        ev.key = Key::Tab;
        p.Push(ev);
    }
    return EM_TRUE;  // Tab, arrows and Space move nothing on the page
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    Self(data)->UpdateSize();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    Self(data)->SetHidden(e->hidden);
    return EM_FALSE;
}

EM_BOOL OnFullscreen(int, const EmscriptenFullscreenChangeEvent* e, void* data) {
    Self(data)->SetFullscreenState(e->isFullscreen);
    // Entering or leaving fullscreen changes the canvas's CSS size, so the pixel size is worked
    // out again.
    Self(data)->UpdateSize();
    return EM_FALSE;
}

// Unloading (a reload, a closed tab) may come with no visibility change first.
const char* OnUnload(int, const void*, void* data) {
    // Unload, pagehide and a visibility change may all report the same departure; SetHidden
    // ignores the repeats. The null return asks the browser for no confirmation prompt.
    Self(data)->SetHidden(true);
    return nullptr;
}

// clang-format off
// pagehide comes last before a page goes (a closed tab, a phone that ends it), often with no
// beforeunload; html5.h has no callback for it.
EM_JS(void, fd_listen_pagehide, (void* self), {
    addEventListener("pagehide", function() { _fd_platform_pagehide(self); });
});

// With noopener the opened page gets no handle on this one.
EM_JS(void, fd_open_link, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

}  // namespace

WebPlatform::WebPlatform() {
    queue_.reserve(256);
}

WebPlatform::~WebPlatform() {
    Close();
}

bool WebPlatform::Open(const std::string& canvas, std::string* error) {
    canvas_ = canvas;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // Major version 2 asks for WebGL 2, the browser's form of the OpenGL ES 3 API used here.
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
    // Emscripten reports failure as zero or a negative code, hence the test for a positive handle
    // here and in Close.
    if (context_ <= 0) {
        if (error) *error = "this browser has no WebGL 2";
        return false;
    }
    // The renderer issues GL calls from Init on, and those need a current context.
    emscripten_webgl_make_context_current(context_);
    renderer_ = std::make_unique<GlesRenderer>();
    std::string why;
    if (!renderer_->Init(&why)) {
        if (error) *error = "renderer: " + why;
        // Close also destroys the context, so a failed Open leaves neither renderer nor context
        // behind.
        Close();
        return false;
    }
    // The context's own multisampling is fixed at creation; the quality levels vary the
    // offscreen target instead, as the window does without a multisampled back buffer.
    renderer_->SetTargetMultisampling(false);
    sink_ = std::make_unique<OpenAlSink>();

    // Handlers are registered after the steps that can fail. They keep this as a bare pointer, so
    // the platform must stay at one address.
    const char* c = canvas_.c_str();
    emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouse);
    // Release and movement are watched on the whole window: a drag that leaves the canvas is still
    // followed, and its release still arrives.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
                                             OnFullscreen);
    emscripten_set_beforeunload_callback(this, OnUnload);
    fd_listen_pagehide(this);
    EmscriptenVisibilityChangeEvent vis;
    // A page may be opened in a background tab. The state is set directly, so onHidden_ does not
    // run for a page that was never shown.
    if (emscripten_get_visibility_status(&vis) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = vis.hidden;
    // Must come before the log line, which reads drawable_ and scale_.
    UpdateSize();

    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("page: ") + std::to_string(int(drawable_.x)) + "x" +
              std::to_string(int(drawable_.y)) + " pixels (" + std::to_string(scale_) +
              " per CSS pixel), " + (version ? version : "?") + " on " + (device ? device : "?") +
              ", sound: " + (sink_->available() ? "on" : sink_->status()));
    return true;
}

void WebPlatform::Close() {
    // The guard lets Close run twice, as it does when Open fails and the destructor follows.
    if (context_ > 0) {
        emscripten_webgl_make_context_current(context_);
        // The renderer goes while its context is alive and current, so that its GL objects can
        // still be released.
        renderer_.reset();
        emscripten_webgl_destroy_context(context_);
        context_ = 0;
    }
    sink_.reset();
    queue_.clear();
    head_ = 0;
}

void WebPlatform::UpdateSize() {
    // A canvas that is missing or collapsed counts as 1 by 1, which also keeps the division by w *
    // h below away from zero.
    double w = 0, h = 0;
    if (emscripten_get_element_css_size(canvas_.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS ||
        w < 1 || h < 1)
        w = 1, h = 1;
    double scale = emscripten_get_device_pixel_ratio();
    // The negated test catches NaN as well as zero and negative ratios.
    if (!(scale > 0)) scale = 1;
    // The cap never takes a high-density screen below 2: that is where a phone or a tablet
    // gets the touch layout, and its logical pixels must stay the page's CSS pixels.
    if (w * h * scale * scale > kMaxPixels)
        scale = std::max(std::sqrt(kMaxPixels / (w * h)), std::min(scale, 2.0));
    // Past the cap, the scale that gives exactly kMaxPixels is used, but not below the smaller of
    // the screen's ratio and 2. A ratio of 3 can drop to 2 at the lowest, while a ratio of 1.5
    // stays 1.5. Rounding then gives whole pixels: 411 CSS pixels at 2.625 make 1079.
    const int pw = std::max(1, int(std::lround(w * scale)));
    const int ph = std::max(1, int(std::lround(h * scale)));
    scale_ = scale;
    // Sets the drawing buffer's size, which is separate from the CSS size the page shows it at.
    emscripten_set_canvas_element_size(canvas_.c_str(), pw, ph);
    const Vec2 size{float(pw), float(ph)};
    // One change can be reported by both the resize and the fullscreen handler; the comparison
    // queues a single Resize for it.
    if (size != drawable_) {
        drawable_ = size;
        Push({InputEvent::Kind::Resize, drawable_});
    }
}

void WebPlatform::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    // Stored before the callback runs, so a nested call with the same value returns at once.
    hidden_ = hidden;
    if (hidden && onHidden_) onHidden_();
}

void WebPlatform::UnlockAudio() {
    if (audioUnlocked_) return;
    // Set on the first gesture whatever comes of it, so later clicks and keys skip the script
    // call.
    audioUnlocked_ = true;
    // Web Audio starts suspended until a gesture; this runs inside one.
    // clang-format off
    EM_ASM({
        if (typeof AL !== "undefined" && AL.contexts)
            for (var id in AL.contexts) {
                var c = AL.contexts[id];
                // Only suspended contexts are resumed; a running one is left alone.
                if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
            }
    });
    // clang-format on
}

void WebPlatform::SetFullscreen(bool fullscreen) {
    if (fullscreen) {
        EmscriptenFullscreenStrategy s{};
        s.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
        // The browser stretches the canvas but leaves its pixel size alone, because UpdateSize
        // sets that from the fullscreen event.
        s.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
        s.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
        // EM_TRUE lets a request made outside a user gesture wait for the next one. That is the
        // DEFERRED result, which is why it is not logged as a refusal.
        const EMSCRIPTEN_RESULT r =
            emscripten_request_fullscreen_strategy(canvas_.c_str(), EM_TRUE, &s);
        if (r != EMSCRIPTEN_RESULT_SUCCESS && r != EMSCRIPTEN_RESULT_DEFERRED)
            Log::Warning("fullscreen: the browser refused it");
    } else {
        emscripten_exit_fullscreen();
    }
}

void WebPlatform::Push(const InputEvent& ev) {
    // Events are read by moving head_ forward, not by erasing from the front. Once all are read,
    // the vector is emptied and its storage is used again.
    if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
    }
    // Joins a move only to an unread move at the very end, so the order around clicks is kept.
    // Move, move becomes one event with the newer position; move, down, move stays three.
    if (ev.kind == InputEvent::Kind::PointerMove && queue_.size() > head_ &&
        queue_.back().kind == InputEvent::Kind::PointerMove) {
        queue_.back().position = ev.position;
        return;
    }
    queue_.push_back(ev);
}

bool WebPlatform::PollEvent(InputEvent& out) {
    if (head_ == queue_.size()) return false;
    out = queue_[head_++];
    return true;
}

void WebPlatform::Render(const World& world) {
    if (!renderer_) return;
    // The context is made current again for each frame, so the renderer draws into this canvas
    // even if another context was used in between.
    emscripten_webgl_make_context_current(context_);
    renderer_->Render(world, drawable_);
}

AudioSink* WebPlatform::Audio() {
    // Null stands for a silent device as well as for a platform that is not open, so callers need
    // just one check.
    return sink_ && sink_->available() ? sink_.get() : nullptr;
}

bool WebPlatform::OpenLink(std::string_view url) {
    if (url.empty()) return false;
    // A string_view need not end in a zero byte and the script reads up to one, hence the copy,
    // which lives until the call returns. The true below says that the link was requested, not
    // that a window opened.
    fd_open_link(std::string(url).c_str());
    return true;
}

double WebPlatform::RealTime() const {
    // Emscripten counts in milliseconds and the frame clock takes seconds: 1500 becomes 1.5.
    return emscripten_get_now() / 1000.0;
}

}  // namespace engine

// Called only from the pagehide script, by its C name with a leading underscore. extern "C" keeps
// that name unmangled, and KEEPALIVE stops the linker from dropping a function no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void fd_platform_pagehide(void* self) {
    static_cast<engine::WebPlatform*>(self)->SetHidden(true);
}
