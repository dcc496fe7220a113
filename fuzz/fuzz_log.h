// What the fuzz targets check in the log: outside text reaches a log line only escaped, so no
// line holds a control byte (a forged line, a terminal escape) or a byte past ASCII.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace fuzz {

inline void StartLog() {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
}

inline void CheckLog(const char* target) {
    for (const std::string& line : engine::Log::Recent()) {
        for (const char c : line) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x7f) {
                std::fprintf(stderr, "%s: an unescaped byte 0x%02x in the log line: %s\n", target,
                             u, engine::Log::Printable(line, 4096).c_str());
                std::abort();
            }
        }
    }
    engine::Log::ClearRecent();
}

}  // namespace fuzz
