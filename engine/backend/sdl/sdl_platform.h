// SDL2 platform: the window, its OpenGL ES 3.0 context, input, links and the sound device.
//
// Implements (engine::Platform):
//   window      resizable, HiDPI-aware: ScreenSize() is the drawable size in pixels and
//               pointer positions are in those pixels; vsync on; no minimise on focus loss;
//               the screensaver allowed; the game keeps running unfocused
//   fullscreen  borderless desktop fullscreen, at start or toggled by F11 and Alt+Enter
//   memory      windowedSize(): the size the window last had while windowed (not maximised),
//               for the next run; UsableDisplaySize() before Open, to fit a remembered size
//   input       queued SDL events (see sdl_input.h); consecutive pointer moves merge;
//               game controllers as keys, hot-plugged (sdl_gamepad.h; not offscreen)
//   renderer    GlesRenderer into the window's back buffer; Present() shows it
//   audio       an OpenAlSink, or null when there is no device
//   links       SDL_OpenURL
//   time        SDL's performance counter
//   offscreen   SDL's offscreen video driver, with EGL and no display: for screenshots and
//               tests (no sound device is opened then)
//
// Use: Open, then build the Engine on it; RunWindowed (run_windowed.h); then the Engine's
// Quit and teardown; Close last (the Engine's sounds stop on the sink while it tears down).
// One SdlPlatform may be open at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/platform.h"

struct SDL_Window;

namespace engine {

class GlesRenderer;
class OpenAlSink;
struct AudioClip;
class SdlInputTranslator;
class SdlGamepadTranslator;
class SdlGamepads;

struct SdlPlatformOptions {
    bool offscreen = false;  // no window on screen (SDL's offscreen driver)
    int width = 1280;        // window size in points; offscreen: the image size in pixels
    int height = 720;
    // Offscreen: screen pixels per logical pixel, as on the device pictured (a phone's 3);
    // a window reads it from its drawable and window sizes.
    float deviceScale = 1;
    bool fullscreen = false;  // start in borderless desktop fullscreen
    int quality = 3;          // the starting quality level: picks the window's multisampling
    bool audio = true;        // open the sound device (never offscreen)
    std::string cacheDir;     // where built data is kept between runs (the font atlas); empty: none
    // Clips made on demand (a long music loop) whose samples are started while the window
    // opens, when there is sound; Close waits for them.
    std::vector<std::shared_ptr<const AudioClip>> prefetch;
};

class SdlPlatform : public Platform {
  public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False with a message when SDL, the window or the OpenGL ES 3.0 context cannot be made;
    // the caller may then run headless.
    bool Open(const SdlPlatformOptions& options, std::string* error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    // The primary display's area less panels, in points; none without a display. Call it
    // before Open.
    static bool UsableDisplaySize(int* width, int* height);
    // Points. While fullscreen or maximised, the size the window returns to.
    Vec2 windowedSize() const { return windowedSize_; }

    // ---- engine::Platform ----
    Vec2 ScreenSize() const override { return drawable_; }
    float DeviceScale() const override { return deviceScale_; }
    void SetFullscreen(bool fullscreen) override;
    bool Fullscreen() const override { return fullscreen_; }
    bool PollEvent(InputEvent& out) override;
    void Render(const World& world) override;
    AudioSink* Audio() override;
    bool OpenLink(std::string_view url) override;
    void Quit() override { quit_ = true; }
    bool QuitRequested() const override { return quit_; }
    double RealTime() const override;

    // Moves SDL's pending events into the queue PollEvent reads; once per displayed frame,
    // so the window stays responsive in frames that run no step.
    void PumpEvents();
    // Shows the frame Render drew.
    void Present();

    GlesRenderer* renderer() { return renderer_.get(); }
    OpenAlSink* sink() { return sink_.get(); }
    int msaaSamples() const { return samples_; }
    bool vsync() const { return vsync_; }
    bool offscreen() const { return offscreen_; }
    // The frame-time overlay (F3, or FD_FRAME_STATS=1 in the environment at start).
    bool frameStats() const { return frameStats_; }
    void SetFrameStats(bool on) { frameStats_ = on; }

  private:
    void UpdateSizes();
    void Push(const InputEvent& ev);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<GlesRenderer> renderer_;
    std::unique_ptr<OpenAlSink> sink_;
    std::vector<std::shared_ptr<const AudioClip>> prefetched_;
    std::unique_ptr<SdlInputTranslator> input_;
    std::unique_ptr<SdlGamepadTranslator> padInput_;
    std::unique_ptr<SdlGamepads> pads_;  // null when SDL's controller support did not start
    std::vector<InputEvent> queue_;
    size_t head_ = 0;  // next event PollEvent hands out
    Vec2 drawable_{0, 0};
    Vec2 windowedSize_{0, 0};
    uint64_t startCounter_ = 0;
    double counterFrequency_ = 1;
    int samples_ = 0;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool offscreen_ = false;
    float deviceScale_ = 1;
    float offscreenScale_ = 1;
    bool quit_ = false;
    bool frameStats_ = false;
};

}  // namespace engine
