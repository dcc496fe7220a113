// SDL2 platform: window and context creation, the event queue, fullscreen, links, time.
#include "engine/backend/sdl/sdl_platform.h"

#include <algorithm>
#include <cstdlib>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include "engine/audio/audio_clip.h"
#include "engine/backend/sdl/sdl_gamepad.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/shared/gles_renderer.h"
#include "engine/backend/shared/openal_sink.h"
#include "engine/backend/shared/quality.h"
#include "engine/core/log.h"

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

namespace {

// Under the leak checker: SDL unloads the GL driver when the window closes, and memory the
// driver still holds from its own globals would then read as leaked. Keeping every library
// loaded so far mapped for the rest of the run keeps the report to real leaks.
void KeepDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
bool gOpen = false;  // SDL's video state is per process: one platform at a time

void SetContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

SdlPlatform::SdlPlatform()
    : startCounter_(SDL_GetPerformanceCounter()),
      counterFrequency_(double(SDL_GetPerformanceFrequency())) {
    queue_.reserve(256);
}

SdlPlatform::~SdlPlatform() {
    Close();
}

namespace {

// Without a Wayland session (no WAYLAND_DISPLAY, no XDG_RUNTIME_DIR, as under a plain su or
// ssh) SDL's Wayland probe can only fail, and libwayland prints an error line for each try;
// go straight to X11 then, and say "no display" when there is none of either.
bool DisplayMayExist() {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    if (set("SDL_VIDEODRIVER") || set("WAYLAND_DISPLAY") || set("XDG_RUNTIME_DIR")) return true;
    if (!set("DISPLAY")) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return true;
}

}  // namespace

bool SdlPlatform::UsableDisplaySize(int* width, int* height) {
    if (gOpen || !DisplayMayExist() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Rect r{};
    const bool ok = SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
    if (ok) *width = r.w, *height = r.h;
    return ok;
}

bool SdlPlatform::Open(const SdlPlatformOptions& options, std::string* error) {
    if (window_ || gOpen) {
        if (error)
            *error = window_ ? "the window is already open"
                             : "another SDL platform is open in this process";
        return false;
    }
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Close();
        return false;
    };

    offscreen_ = options.offscreen;
    offscreenScale_ = options.deviceScale > 0 ? options.deviceScale : 1;
    // Override, so an SDL_VIDEODRIVER in the environment cannot send a screenshot to a display.
    if (offscreen_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (!offscreen_ && !DisplayMayExist())
        return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse never poses as a finger
    if (SDL_InitSubSystem(kSubsystems) != 0)
        return fail(std::string("SDL video could not start: ") + SDL_GetError());
    gOpen = true;
    // SDL falls back to drivers that show nothing; a window there would run unseen for ever.
    if (!offscreen_) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string_view name = driver ? driver : "";
        if (name == "offscreen" || name == "dummy")
            return fail("no display (SDL video driver '" + std::string(name) + "')");
    }
    SDL_EnableScreenSaver();

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!offscreen_) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Offscreen, the 3D pass multisamples in its own target instead: Mesa's software driver
    // leaks a multisampled pbuffer, and the target follows later quality changes too.
    const int wanted = offscreen_ ? 0 : QualityForLevel(options.quality).msaaSamples;
    std::string why;
    // Some drivers refuse multisampled windows: then try again without.
    for (int samples : {wanted, 0}) {
        SetContextAttributes(samples);
        window_ =
            SDL_CreateWindow("Firewall Defence", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options.width), std::max(1, options.height), flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            samples_ = samples;
            break;
        }
        why = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (samples == 0) break;
    }
    // Typed text for the text fields (on by default on desktops; asked for, for the rest).
    if (context_) SDL_StartTextInput();
    if (!context_)
        return fail(std::string("cannot create an OpenGL ES 3.0 context (video driver ") +
                    (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
                    "): " + why);
    SDL_GL_MakeCurrent(window_, context_);
    KeepDriverLoaded();
    vsync_ = !offscreen_ && SDL_GL_SetSwapInterval(1) == 0;
    if (!offscreen_) SDL_SetWindowMinimumSize(window_, 320, 180);
    fullscreen_ = options.fullscreen && !offscreen_;
    windowedSize_ = {float(std::max(1, options.width)), float(std::max(1, options.height))};

    renderer_ = std::make_unique<GlesRenderer>();
    std::string rendererError;
    if (!renderer_->Init(&rendererError, options.cacheDir))
        return fail("renderer: " + rendererError);
    renderer_->SetTargetMultisampling(offscreen_);

    if (options.audio && !offscreen_) {
        sink_ = std::make_unique<OpenAlSink>();
        prefetched_ = options.prefetch;
        for (const auto& clip : prefetched_)
            if (clip) clip->Prefetch();
    }
    input_ = std::make_unique<SdlInputTranslator>();
    padInput_ = std::make_unique<SdlGamepadTranslator>();
    // Controllers are a bonus: without their subsystem the keyboard and pointer still play.
    if (!offscreen_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            pads_ = std::make_unique<SdlGamepads>();
        else
            Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
    }
    UpdateSizes();

    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", " +
              std::to_string(int(drawable_.x)) + "x" + std::to_string(int(drawable_.y)) +
              " pixels, " + (version ? version : "?") + " on " + (device ? device : "?") +
              ", MSAA " +
              (offscreen_ ? std::string("in the scene target") : std::to_string(samples_)) +
              ", vsync " + (vsync_ ? "on" : "off"));
    return true;
}

void SdlPlatform::Close() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        renderer_.reset();  // its GL objects go while the context lives
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    renderer_.reset();
    sink_.reset();
    // Their workers end before the platform does.
    for (const auto& clip : prefetched_)
        if (clip) clip->Settle();
    prefetched_.clear();
    input_.reset();
    padInput_.reset();
    if (pads_) {
        pads_.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (gOpen) {
        SDL_QuitSubSystem(kSubsystems);
        if (SDL_WasInit(0) == 0) SDL_Quit();
        gOpen = false;
    }
    if (offscreen_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    queue_.clear();
    head_ = 0;
    drawable_ = {0, 0};
}

void SdlPlatform::UpdateSizes() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    drawable_ = {float(pw), float(ph)};
    input_->SetSizes({float(w), float(h)}, drawable_);
    deviceScale_ = offscreen_ ? offscreenScale_ : w > 0 ? std::max(1.0f, float(pw) / float(w)) : 1;
}

void SdlPlatform::SetFullscreen(bool fullscreen) {
    if (window_ && !offscreen_ &&
        SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
}

void SdlPlatform::Push(const InputEvent& ev) {
    // Only the latest position of a run of moves matters.
    if (ev.kind == InputEvent::Kind::PointerMove && queue_.size() > head_ &&
        queue_.back().kind == InputEvent::Kind::PointerMove) {
        queue_.back().position = ev.position;
        return;
    }
    queue_.push_back(ev);
}

void SdlPlatform::PumpEvents() {
    if (!window_) return;
    if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateSizes();
                const Uint32 flags = SDL_GetWindowFlags(window_);
                if (!fullscreen_ &&
                    !(flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED))) {
                    int w = 0, h = 0;
                    SDL_GetWindowSize(window_, &w, &h);
                    windowedSize_ = {float(w), float(h)};
                }
                Push({InputEvent::Kind::Resize, drawable_});
            }
            continue;
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3) {
            frameStats_ = !frameStats_;  // the developer's frame-time overlay
            continue;
        }
        if (pads_ && pads_->Plug(e)) {
            InputEvent up[4];
            if (e.type == SDL_CONTROLLERDEVICEREMOVED)
                for (int i = 0, n = padInput_->Removed(e.cdevice.which, up); i < n; ++i)
                    Push(up[i]);
            continue;
        }
        InputEvent pad[2];
        if (const int n = padInput_->Translate(e, pad)) {
            for (int i = 0; i < n; ++i) Push(pad[i]);
            continue;
        }
        InputEvent ev;
        bool toggle = false;
        const bool forGame = input_->Translate(e, ev, toggle);
        if (toggle) SetFullscreen(!fullscreen_);
        if (forGame) Push(ev);
    }
}

bool SdlPlatform::PollEvent(InputEvent& out) {
    if (head_ == queue_.size()) PumpEvents();
    if (head_ == queue_.size()) return false;
    out = queue_[head_++];
    return true;
}

void SdlPlatform::Render(const World& world) {
    if (!window_) return;
    renderer_->Render(world, drawable_);
}

void SdlPlatform::Present() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    // Without vsync (or while minimised, where swaps return at once) the loop would spin.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)
        SDL_Delay(10);
    else if (!vsync_ && !offscreen_)
        SDL_Delay(1);
}

AudioSink* SdlPlatform::Audio() {
    return sink_ && sink_->available() ? sink_.get() : nullptr;
}

bool SdlPlatform::OpenLink(std::string_view url) {
    if (url.empty()) return false;
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        Log::Warning(std::string("cannot open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

double SdlPlatform::RealTime() const {
    return double(SDL_GetPerformanceCounter() - startCounter_) / counterFrequency_;
}

}  // namespace engine
