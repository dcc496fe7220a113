// libFuzzer target of the settings file reader. No file may crash it; every setting it yields
// is its default or a valid value of its kind taken from the file, and what it logs about the
// file is escaped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_log.h"
#include "game/services/settings.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view key, const std::string& value) {
    std::fprintf(stderr, "settings_fuzz: %s: %.*s = %s\n", what, int(key.size()), key.data(),
                 engine::Log::Printable(value, 4096).c_str());
    std::abort();
}

bool IsIdentifier(const std::string& s) {
    if (s.empty()) return false;
    for (const char c : s)
        if (c <= ' ' || c >= 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartLog();
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    const Settings settings = Settings::Parse(contents, "/fuzz/settings.ini");
    for (const Settings::Entry& e : Settings::Table()) {
        const std::string& value = settings.*e.field;
        if (value == e.defaultValue) continue;
        const bool valid =
            e.kind == Settings::Kind::Link ? Settings::IsWebLink(value) : IsIdentifier(value);
        if (!valid) Fail("an invalid value was taken", e.key, value);
        if (value.size() > 1024) Fail("an overlong value was taken", e.key, value);
        if (contents.find(value) == std::string_view::npos)
            Fail("a value the file does not hold", e.key, value);
    }
    fuzz::CheckLog("settings_fuzz");
    return 0;
}
