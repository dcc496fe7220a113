// IndexedDB behind the data folder: the copy after each frame, and what a refusal means.
#include "engine/backend/web/web_storage.h"

#include <emscripten.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"

namespace engine::web_storage {

namespace {

// A copy started by Flush() reports back later through fd_storage_copied or fd_storage_refused,
// which update these counts and the preference store's refusal code.
int gFlushes = 0;
int gRefusals = 0;
std::function<void()> gOnRefused;

// clang-format off
EM_JS(int, fd_storage_available, (), {
    return Module.fdStorage && Module.fdStorage.ok ? 1 : 0;
});

// The text is allocated on the C heap, so the caller must free() it; the extra byte holds the
// closing zero, which lengthBytesUTF8 leaves out.
EM_JS(char*, fd_storage_error, (), {
    var why = (Module.fdStorage && Module.fdStorage.error) || "IndexedDB is not available";
    var n = lengthBytesUTF8(why) + 1;
    var p = _malloc(n);
    stringToUTF8(why, p, n);
    return p;
});

EM_JS(int, fd_storage_flushing, (), {
    return Module.fdStorage && Module.fdStorage.running > 0 ? 1 : 0;
});

// Does nothing while Module.fdFlush is not set.
EM_JS(void, fd_storage_flush, (), {
    if (Module.fdFlush) Module.fdFlush();
});
// clang-format on

}  // namespace

const char* DataDir() {
    return "/data";
}

bool Available(std::string* why) {
    if (fd_storage_available()) return true;
    if (why) {
        char* text = fd_storage_error();
        *why = text;
        free(text);
    }
    return false;
}

void Flush() {
    fd_storage_flush();
}

int flushes() {
    return gFlushes;
}

int refusals() {
    return gRefusals;
}

bool flushing() {
    return fd_storage_flushing() != 0;
}

// Holds one callback: a later call replaces it, and an empty function turns it off.
void OnRefused(std::function<void()> f) {
    gOnRefused = std::move(f);
}

}  // namespace engine::web_storage

extern "C" {

EMSCRIPTEN_KEEPALIVE void fd_storage_copied() {
    using namespace engine;
    ++web_storage::gFlushes;
    // Without this test the message would be logged after every successful copy.
    if (PreferenceStore::writesRefused() != 0) {
        Log::Info("The browser's storage takes writes again");
        PreferenceStore::SetWritesRefused(0);
    }
}

EMSCRIPTEN_KEEPALIVE void fd_storage_refused(int quota) {
    using namespace engine;
    ++web_storage::gRefusals;
    const int code = quota ? SQLITE_FULL : SQLITE_IOERR;
    // Must be read before SetWritesRefused stores the nonzero code, or no refusal would count as
    // the first.
    const bool first = PreferenceStore::writesRefused() == 0;
    PreferenceStore::SetWritesRefused(code);
    if (!first) return;  // the player has heard of it; the copy is tried again now and then
    Log::Warning("The browser refused to store the game's data (" +
                 PreferenceStore::Describe(code) + "); it is kept in memory");
    // Three refusals in a row raise gRefusals by 3 but run this once; a successful copy resets the
    // code, so the next refusal is reported again.
    if (web_storage::gOnRefused) web_storage::gOnRefused();
}
}
