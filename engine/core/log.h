// Developer log: every line goes to stderr and, once a file is set, to the log file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
  public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    // The log file in the data folder; an empty path closes it. False, with the reason in
    // `error`, when it cannot be opened for appending. A later failed write says so once on
    // stderr.
    static bool SetFile(const std::string& path, std::string* error = nullptr);
    // Silences stderr (tests); the recent lines and the file still get every line.
    static void SetQuiet(bool quiet);
    // The last lines written, oldest first (at most 256), for tests and the developer overlay.
    static std::vector<std::string> Recent();
    static bool Contains(std::string_view fragment);
    // Outside text made safe for a log line: control and non-ASCII bytes as \xNN, and at most
    // `maxBytes` of it.
    static std::string Printable(std::string_view text, std::size_t maxBytes = 200);
    static void ClearRecent();
    // Copies the last `lines` lines (oldest first, one per text line) into out without a lock
    // or an allocation, so a signal handler may call it; returns the bytes written.
    static size_t CopyLastLinesUnlocked(int lines, char* out, size_t capacity);
};

}  // namespace engine
