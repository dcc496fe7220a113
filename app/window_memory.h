// The window's memory between runs: its windowed size and whether it was fullscreen, kept in
// the data folder's preference store. Pure choices here; the window backend measures the
// display and the window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
struct StoreRead;
}  // namespace engine

namespace app {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct WindowPlacement {
    WindowSize size{1280, 720};  // points, while windowed
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// What an earlier run left; each part absent when it was never stored or made no sense.
struct RememberedWindow {
    std::optional<WindowSize> size;
    std::optional<bool> fullscreen;
};

inline constexpr std::string_view kWindowSizeKey = "WindowSize";  // "1280x720"
inline constexpr std::string_view kWindowModeKey = "WindowMode";  // "fullscreen" or "windowed"
inline constexpr WindowSize kMinimumWindow{320, 180};
inline constexpr int kLargestWindowSide = 16384;  // beyond any display: a stored value is bad

// The two stored values, read. A bad one is ignored with a log line.
RememberedWindow ParseRememberedWindow(const engine::StoreRead& size,
                                       const engine::StoreRead& mode);
// The window to open: the remembered size (or the default), no larger than the display's
// usable area when it is known and no smaller than the window's minimum; the command line's
// mode wins over the remembered one.
WindowPlacement ChooseWindow(const RememberedWindow& remembered,
                             std::optional<bool> commandLineFullscreen,
                             std::optional<WindowSize> display);

// Reads the data folder's store without writing anything (the caller holds the folder's lock).
// No store yet is a first run: nothing is remembered.
RememberedWindow ReadRememberedWindow(const std::string& dataDir);
// Stores the placement; a failed write logs itself.
void RememberWindow(engine::PreferenceStore& prefs, const WindowPlacement& placement);

}  // namespace app
