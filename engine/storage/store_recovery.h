// Opening the game's preference store so that a damaged file never stops the game: it is
// moved aside (never deleted) and a new store takes its place.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/preference_store.h"

namespace engine {

struct StoreRecovery {
    std::unique_ptr<PreferenceStore> store;  // null: `error` says why, nothing was moved
    std::string damagedPath;                 // non-empty: the damaged file now lives here
    std::string damage;                      // what was wrong with it
    std::string error;
};

// Opens `path` for writing. A damaged store is renamed to "<path>.damaged-<stamp>" (its
// journal files alongside) and a new, empty store is made at `path`.
StoreRecovery OpenStoreRecovering(const std::string& path);

// Renames `path` (and "<path>-wal", "<path>-shm" if present) to a free name
// "<path>.damaged-<YYYYMMDD-HHMMSS>[-N]". Returns the new name, or "" with `error` set.
std::string MoveDamagedAside(const std::string& path, std::string* error);

}  // namespace engine

namespace engine {
// Set as a world service for the run in which a damaged store was moved aside, so the game
// can tell the player where it went.
struct DamagedStoreNotice {
    std::string movedTo;
};
}  // namespace engine
