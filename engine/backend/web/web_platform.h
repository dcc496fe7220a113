// The page's platform (emscripten's html5.h): a canvas with a WebGL 2 context, its input,
// links and the sound device.
//
// Implements (engine::Platform):
//   canvas      ScreenSize() is the canvas's drawn size in pixels: its CSS size times the
//               device pixel ratio, scaled down when that would draw more than kMaxPixels
//               (a 3x phone keeps its frame rate; never below 2 on a screen of 2 or more);
//               pointer positions are in those pixels; DeviceScale() is drawn per CSS pixel
//   input       mouse (left button), touch (the first finger only), keys (see web_input.h),
//               typed text; the page never scrolls or zooms under the canvas (the default of
//               each event the game takes is prevented)
//   fullscreen  the Fullscreen API on the canvas (F11 or Alt+Enter toggle it)
//   visibility  hidden() while the page is not shown; the loop stops stepping then
//   renderer    GlesRenderer into the canvas (WebGL 2 is OpenGL ES 3.0)
//   audio       emscripten's OpenAL on Web Audio; browsers start it only at a user gesture,
//               so it is resumed at the first tap or key
//   links       a new tab, with no opener
//   time        performance.now()
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/web/web_input.h"
#include "engine/runtime/platform.h"

namespace engine {

class GlesRenderer;
class OpenAlSink;

class WebPlatform : public Platform {
  public:
    // Drawn pixels at most: a 1920x1080 screen's worth.
    static constexpr double kMaxPixels = 1920.0 * 1080.0;

    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // `canvas` is a CSS selector ("#canvas"). False with a message without WebGL 2.
    bool Open(const std::string& canvas, std::string* error);
    void Close();

    // ---- engine::Platform ----
    Vec2 ScreenSize() const override { return drawable_; }
    // Drawn pixels per CSS pixel: the interface's logical pixels are the page's CSS pixels.
    float DeviceScale() const override { return float(scale_); }
    void SetFullscreen(bool fullscreen) override;
    bool Fullscreen() const override { return fullscreen_; }
    bool PollEvent(InputEvent& out) override;
    void Render(const World& world) override;
    AudioSink* Audio() override;
    bool OpenLink(std::string_view url) override;
    void Quit() override { quit_ = true; }
    bool QuitRequested() const override { return quit_; }
    double RealTime() const override;

    bool hidden() const { return hidden_; }
    // Called when the page is hidden (another tab, a locked phone, the page closing).
    void OnHidden(std::function<void()> f) { onHidden_ = std::move(f); }
    // Canvas pixels per CSS pixel (the device pixel ratio, less the cap).
    double pixelScale() const { return scale_; }
    GlesRenderer* renderer() { return renderer_.get(); }

    // ---- called by the page's event handlers ----
    void Push(const InputEvent& ev);
    void UpdateSize();
    void SetHidden(bool hidden);
    void SetFullscreenState(bool on) { fullscreen_ = on; }
    void UnlockAudio();
    FirstFinger& finger() { return finger_; }
    Vec2 FromCss(double x, double y) const { return {float(x * scale_), float(y * scale_)}; }
    const std::string& canvas() const { return canvas_; }

  private:
    std::string canvas_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::unique_ptr<GlesRenderer> renderer_;
    std::unique_ptr<OpenAlSink> sink_;
    std::vector<InputEvent> queue_;
    size_t head_ = 0;
    FirstFinger finger_;
    std::function<void()> onHidden_;
    Vec2 drawable_{0, 0};
    double scale_ = 1;
    bool fullscreen_ = false;
    bool hidden_ = false;
    bool quit_ = false;
    bool audioUnlocked_ = false;
};

}  // namespace engine
