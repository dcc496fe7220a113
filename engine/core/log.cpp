// Log sinks: stderr, a file, and a small ring of recent lines.
#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool quiet = false;
    bool fileFailed = false;  // a write to the file failed; said once on stderr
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
        const bool ok =
            std::fprintf(s.file, "[%s] %.*s\n", level, int(line.size()), line.data()) >= 0 &&
            std::fflush(s.file) == 0;
        if (!ok && !s.fileFailed) {
            s.fileFailed = true;
            std::fprintf(stderr, "firewall-defence: cannot write the log file: %s\n",
                         std::strerror(errno));
        }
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

bool Log::SetFile(const std::string& path, std::string* error) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.fileFailed = false;
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "ae");
    if (path.empty() || s.file) return true;
    if (error) *error = std::strerror(errno);
    return false;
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

std::string Log::Printable(std::string_view text, std::size_t maxBytes) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < maxBytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (text.size() > maxBytes) out += "...";
    return out;
}

void Log::ClearRecent() {
    std::lock_guard lock(State().mutex);
    State().recent.clear();
}

}  // namespace engine
