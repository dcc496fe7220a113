// The window's memory: parsing, the choice at start and the write at quit.
#include "app/window_memory.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"

namespace app {

namespace {

// Turns the stored size and mode texts into a window placement, and a placement back into those
// texts. ReadRememberedWindow fetches both values, ParseRememberedWindow checks each on its own so
// a bad size does not cost a good mode, and ChooseWindow merges the result with the command line
// and the display. A value that is absent or rejected stays an empty optional, which lets
// ChooseWindow fall back to its defaults. RememberWindow must keep writing the format that
// ParseSize accepts.
std::optional<int> Side(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check refuses "720p"; a
    // number too large for int sets the error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    if (value <= 0 || value > kLargestWindowSide) return {};
    return value;
}

std::optional<WindowSize> ParseSize(std::string_view text) {
    // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because
    // "720x2" is not a number.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return {};
    const auto w = Side(text.substr(0, x)), h = Side(text.substr(x + 1));
    if (!w || !h) return {};
    return WindowSize{*w, *h};
}

void Ignored(std::string_view key, const engine::StoreRead& read) {
    // Status Ok here means the text was read but rejected by the parser.
    const std::string what = read.status == engine::StoreStatus::Ok
                                 ? "'" + engine::Log::Printable(read.value) + "' makes no sense"
                                 : "cannot be read (" + read.reason + ")";
    engine::Log::Warning("window: the stored " + std::string(key) + " " + what + "; it is ignored");
}

}  // namespace

RememberedWindow ParseRememberedWindow(const engine::StoreRead& size,
                                       const engine::StoreRead& mode) {
    using engine::StoreStatus;
    RememberedWindow out;
    if (size.status == StoreStatus::Ok) out.size = ParseSize(size.value);
    // An absent value is normal and stays silent; only an unreadable or rejected one is logged.
    if (size.status != StoreStatus::Absent && !out.size) Ignored(kWindowSizeKey, size);
    if (mode.status == StoreStatus::Ok && (mode.value == "fullscreen" || mode.value == "windowed"))
        out.fullscreen = mode.value == "fullscreen";
    if (mode.status != StoreStatus::Absent && !out.fullscreen) Ignored(kWindowModeKey, mode);
    return out;
}

WindowPlacement ChooseWindow(const RememberedWindow& remembered,
                             std::optional<bool> commandLineFullscreen,
                             std::optional<WindowSize> display) {
    WindowPlacement out;
    if (remembered.size) out.size = *remembered.size;
    // Shrinks each side on its own, so a remembered 2560x1000 on a 1920x1080 display becomes
    // 1920x1000; an unknown display sets no limit.
    if (display && display->width > 0 && display->height > 0) {
        out.size.width = std::min(out.size.width, display->width);
        out.size.height = std::min(out.size.height, display->height);
    }
    // Applied after the display limit, so the minimum wins on a display smaller than it.
    out.size.width = std::max(out.size.width, kMinimumWindow.width);
    out.size.height = std::max(out.size.height, kMinimumWindow.height);
    // The command line comes first, then the remembered mode, then windowed.
    out.fullscreen = commandLineFullscreen.value_or(remembered.fullscreen.value_or(false));
    return out;
}

RememberedWindow ReadRememberedWindow(const std::string& dataDir) {
    if (dataDir.empty()) return {};
    const std::string path = dataDir + "/preferences.db";
    std::error_code ignored;
    // The overload with an error code does not throw; a failed check counts as nothing remembered.
    if (!std::filesystem::exists(path, ignored)) return {};
    // At rest: this process holds the folder's lock, so nobody writes the file meanwhile.
    engine::StoreOpening opening = engine::PreferenceStore::OpenChecked(path, true, true);
    if (!opening.store) {
        // The game's own opening reports the store's trouble; the window opens as new.
        engine::Log::Info("window: nothing remembered (" + opening.error + ")");
        return {};
    }
    return ParseRememberedWindow(opening.store->Read(kWindowSizeKey),
                                 opening.store->Read(kWindowModeKey));
}

void RememberWindow(engine::PreferenceStore& prefs, const WindowPlacement& placement) {
    prefs.SetString(kWindowSizeKey, std::to_string(placement.size.width) + "x" +
                                        std::to_string(placement.size.height));
    prefs.SetString(kWindowModeKey, placement.fullscreen ? "fullscreen" : "windowed");
}

}  // namespace app
