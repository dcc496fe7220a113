// Moving a damaged preference store aside and starting a new one.
#include "engine/storage/store_recovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kOpenRetries = 3;
constexpr int kOpenRetryPauseMs = 100;

// Opens the preference store and, only when it is reported as damaged, renames it and its journal
// files out of the way and opens the path a second time. Other failures leave the files where they
// are and just return the error. The existence test uses lstat, so a dangling symbolic link also
// counts as a taken name.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Stamp() {
    const time_t now = ::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    // The stamp is 8 + 1 + 6 = 15 characters plus the terminator, so it fits.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

std::string MoveDamagedAside(const std::string& path, std::string* error) {
    const std::string base = path + ".damaged-" + Stamp();
    std::string target = base;
    // rename silently replaces its target, so an unused name is found first. Two moves within one
    // second give the plain stamp, then the same with "-2".
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    // The main file goes first: if this fails, the journals are still beside it and nothing has
    // changed.
    if (::rename(path.c_str(), target.c_str()) != 0) {
        if (error) *error = "cannot move '" + path + "' aside: " + std::strerror(errno);
        return {};
    }
    // The journal belongs to the damaged file: a new store must never replay it.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (Exists(from) && ::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            Log::Warning("cannot move '" + from + "' aside: " + std::strerror(errno));
            ::unlink(from.c_str());  // a stale journal must not reach the new store
        }
    }
    return target;
}

StoreRecovery OpenStoreRecovering(const std::string& path) {
    StoreRecovery out;
    StoreOpening opening = PreferenceStore::OpenChecked(path);
    // A read that failed is no damage and may pass: tried again a few times before giving up,
    // and the file is never moved for it.
    for (int retry = 0;
         retry < kOpenRetries && !opening.store && opening.status == StoreStatus::Failed; ++retry) {
        Log::Warning("The local store could not be opened, trying again: " + opening.error);
        std::this_thread::sleep_for(std::chrono::milliseconds(kOpenRetryPauseMs));
        opening = PreferenceStore::OpenChecked(path);
    }
    if (opening.store) {
        out.store = std::move(opening.store);
        return out;
    }
    if (opening.status != StoreStatus::Damaged) {
        out.error = opening.error;
        return out;
    }
    out.damage = opening.error;
    Log::Warning("The local store is damaged: " + opening.error);
    out.damagedPath = MoveDamagedAside(path, &out.error);
    if (out.damagedPath.empty()) return out;
    Log::Warning("The damaged store was moved to '" + out.damagedPath + "'");
    StoreOpening fresh = PreferenceStore::OpenChecked(path);
    if (!fresh.store) {
        out.error = fresh.error;
        return out;
    }
    out.store = std::move(fresh.store);
    return out;
}

}  // namespace engine
