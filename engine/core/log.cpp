// Log sinks: stderr, a file, and a small ring of recent lines.
#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool quiet = false;
    std::deque<std::string> recent;
};
LogState& State() {
    static LogState s;
    return s;
}
void Write(const char* level, std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.quiet) std::fprintf(stderr, "[%s] %.*s\n", level, int(line.size()), line.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", level, int(line.size()), line.data());
        std::fflush(s.file);
    }
    s.recent.emplace_back(line);
    if (s.recent.size() > 256) s.recent.pop_front();
}
}  // namespace

void Log::Info(std::string_view line) {
    Write("info", line);
}
void Log::Warning(std::string_view line) {
    Write("warn", line);
}
void Log::Error(std::string_view line) {
    Write("error", line);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

std::vector<std::string> Log::Recent() {
    std::lock_guard lock(State().mutex);
    return {State().recent.begin(), State().recent.end()};
}

bool Log::Contains(std::string_view fragment) {
    std::lock_guard lock(State().mutex);
    for (const auto& l : State().recent)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::ClearRecent() {
    std::lock_guard lock(State().mutex);
    State().recent.clear();
}

}  // namespace engine
