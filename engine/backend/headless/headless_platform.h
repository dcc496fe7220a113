// Headless backend: the platform contract with no window, no GPU and no sound device.
// Implements: a fixed screen size, an input queue that tests and the scripted player fill,
// a renderer that only counts frames, links and quit recorded instead of acted on.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/runtime/platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(Vec2 screenSize = {1920, 1080}) : screen_(screenSize) {}

    Vec2 ScreenSize() const override { return screen_; }
    void SetScreenSize(Vec2 size) { screen_ = size; }
    float DeviceScale() const override { return deviceScale_; }
    void SetDeviceScale(float scale) { deviceScale_ = scale > 0 ? scale : 1; }
    void SetFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
    bool Fullscreen() const override { return fullscreen_; }

    bool PollEvent(InputEvent& out) override;
    void Render(const World& world) override;
    // No picture is made, so particles are not simulated; a test may ask for them.
    bool DrawsFrames() const override { return drawsFrames; }
    bool drawsFrames = false;
    AudioSink* Audio() override { return nullptr; }
    bool OpenLink(std::string_view url) override;
    void Quit() override { quit_ = true; }
    bool QuitRequested() const override { return quit_; }
    double RealTime() const override { return realTime_; }
    void AdvanceRealTime(double seconds) { realTime_ += seconds; }

    // Input for the next steps.
    void Push(const InputEvent& ev) { queue_.push_back(ev); }
    void PressAt(Vec2 p) { Push({InputEvent::Kind::PointerDown, p}); }
    void ReleaseAt(Vec2 p) { Push({InputEvent::Kind::PointerUp, p}); }
    void ClickAt(Vec2 p) {
        PressAt(p);
        ReleaseAt(p);
    }
    void KeyDown(Key k) { Push({InputEvent::Kind::KeyDown, {}, k}); }
    void KeyUp(Key k) { Push({InputEvent::Kind::KeyUp, {}, k}); }
    void TypeText(std::string text) {
        Push({InputEvent::Kind::Text, {}, Key::None, std::move(text)});
    }
    size_t pendingEvents() const { return queue_.size(); }

    int framesRendered() const { return frames_; }
    const std::vector<std::string>& linksOpened() const { return links_; }

  private:
    Vec2 screen_;
    std::deque<InputEvent> queue_;
    std::vector<std::string> links_;
    double realTime_ = 0;
    int frames_ = 0;
    bool fullscreen_ = false;
    float deviceScale_ = 1;
    bool quit_ = false;
};

}  // namespace engine
