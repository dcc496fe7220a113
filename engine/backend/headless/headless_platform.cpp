// Headless backend: queue-driven input, counted frames, recorded links.
#include "engine/backend/headless/headless_platform.h"

namespace engine {

bool HeadlessPlatform::PollEvent(InputEvent& out) {
    if (queue_.empty()) return false;
    out = queue_.front();
    queue_.pop_front();
    return true;
}

void HeadlessPlatform::Render(const World&) {
    ++frames_;
}

bool HeadlessPlatform::OpenLink(std::string_view url) {
    links_.emplace_back(url);
    return true;
}

}  // namespace engine
