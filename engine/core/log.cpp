// Log sinks: stderr, a file, and a small ring of recent lines.
#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace engine {

namespace {
// Sends each line to stderr, an optional file, a queue of recent lines and a fixed ring for crash
// reports. Info, Warning and Error go through Write, which holds the mutex of LogState throughout,
// so lines keep one order everywhere. Recent, Contains and the setters take the same mutex.
// CopyLastLinesUnlocked takes none: it reads just the ring, whose slots carry sequence numbers
// that KeepForCrash updates around each write.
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

// Fixed slots a crash handler can read without the mutex: each slot's sequence number is odd
// while it is being written, so a reader skips a line torn by a write in progress.
struct CrashSlot {
    std::atomic<uint64_t> seq{0};
    uint16_t length = 0;
    char text[238];
};
constexpr int kCrashSlots = 64;
CrashSlot gCrashSlots[kCrashSlots];
std::atomic<uint64_t> gCrashLines{0};

void KeepForCrash(const char* level, std::string_view line) {  // called under the mutex
    const uint64_t n = gCrashLines.load(std::memory_order_relaxed);
    CrashSlot& slot = gCrashSlots[n % kCrashSlots];
    slot.seq.store(2 * n + 1, std::memory_order_relaxed);
    // Orders the odd number before the text writes, so a reader that sees new text can also see
    // the slot as busy.
    std::atomic_thread_fence(std::memory_order_release);
    const int length = std::snprintf(slot.text, sizeof slot.text, "[%s] %.*s", level,
                                     int(line.size()), line.data());
    // snprintf returns the untruncated length, so a 300-byte result is cut to the 237 bytes that
    // fit before the terminator.
    slot.length = uint16_t(length < 0 ? 0 : std::min<size_t>(size_t(length), sizeof slot.text - 1));
    for (uint16_t i = 0; i < slot.length; ++i)  // one report line per log line
        if (slot.text[i] == '\n' || slot.text[i] == '\r') slot.text[i] = ' ';
    slot.seq.store(2 * n + 2, std::memory_order_release);
    // Published last, so a reader that sees the new count finds line n finished.
    gCrashLines.store(n + 1, std::memory_order_release);
}
void Write(const char* level, std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.quiet) std::fprintf(stderr, "[%s] %.*s\n", level, int(line.size()), line.data());
    if (s.file) {
        // Flushing per line hands it to the system at once and shows a write error here rather
        // than later.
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
    KeepForCrash(level, line);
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
    // A new file may report its own first failure.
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
        // The backslash is escaped too, so a literal \x0a in the input cannot be mistaken for an
        // escaped newline.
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

size_t Log::CopyLastLinesUnlocked(int lines, char* out, size_t capacity) {
    const uint64_t end = gCrashLines.load(std::memory_order_acquire);
    // One slot fewer than the ring, since the next line to be written reuses the oldest slot.
    const uint64_t want = uint64_t(std::clamp(lines, 0, kCrashSlots - 1));
    // The newest lines that fit: walk back to the oldest one that still leaves room.
    uint64_t first = end;
    size_t room = 0;
    while (first > 0 && end - first < want) {
        const size_t length = gCrashSlots[(first - 1) % kCrashSlots].length + size_t(1);
        if (room + length > capacity) break;
        room += length;
        --first;
    }
    size_t used = 0;
    for (uint64_t n = first; n < end; ++n) {
        const CrashSlot& slot = gCrashSlots[n % kCrashSlots];
        // A mismatch means the slot is being rewritten or already holds a later line, such as n +
        // 64.
        if (slot.seq.load(std::memory_order_acquire) != 2 * n + 2) continue;
        const size_t length = std::min<size_t>(slot.length, sizeof slot.text - 1);
        if (used + length + 1 > capacity) break;
        std::memcpy(out + used, slot.text, length);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.seq.load(std::memory_order_relaxed) != 2 * n + 2) continue;  // torn: drop it
        // Moves on only after the second check, so a torn copy is overwritten by the next line.
        used += length;
        out[used++] = '\n';
    }
    return used;
}

}  // namespace engine
