// Linking from the command line: one call each on the networked service, waited for.
#include "app/link_commands.h"

#include <cstdio>
#include <filesystem>

#include "app/games_service_choice.h"
#include "app/save_commands.h"
#include "engine/storage/file_io.h"
#include "engine/storage/paths.h"
#include "engine/storage/preference_store.h"
#include "game/services/link_backup.h"
#include "game/services/net_games_service.h"
#include "game/services/settings.h"

namespace app {
namespace {

// Runs the two linking commands: one asks the server for a code, the other uses a code on this
// machine. Both get the networked service from NetService, start one request, and block in Drain
// until its callback has filled their local variables. Linking keeps a strict order: back up this
// machine's save, link, and only then delete the local copy, so a failure up to the link leaves
// the save as it was. The status is 2 without a networked service, 1 when a later step fails, and
// 0 on success.
constexpr const char* kSaveKey = "SaveString";  // the tower's local copy

// The returned pointer owns the service and `net` is just a view of it, so the caller must hold on
// to both. `net` is null in either failure, with the reason already printed, so callers test that
// alone.
std::unique_ptr<GamesService> NetService(const Options& options, const std::string& dataDir,
                                         NetGamesService*& net) {
    const Settings settings = Settings::Load(engine::DefaultConfigDir());
    std::string error;
    auto service = MakeGamesService(options, settings, dataDir, true, &error);
    // A dynamic_cast of null gives null, so it can come before the check.
    net = dynamic_cast<NetGamesService*>(service.get());
    if (!service) {
        std::fprintf(stderr, "firewall-defence: %s\n", error.c_str());
    } else if (!net) {
        std::fprintf(stderr,
                     "firewall-defence: linking needs a games server: give --games-service URL "
                     "or games_service_url in settings.ini\n");
    }
    return service;
}

}  // namespace

int PrintLinkCode(const Options& options, const std::string& dataDir) {
    NetGamesService* net = nullptr;
    auto service = NetService(options, dataDir, net);
    if (!net) return 2;
    bool ok = false;
    std::string text;
    // The callback writes to locals by reference, so Drain has to finish before they are read or
    // go out of scope. `text` holds the code on success and the reason on failure.
    net->RequestLinkCode([&](bool success, std::string codeOrError) {
        ok = success;
        text = std::move(codeOrError);
    });
    net->Drain();
    if (!ok) {
        std::fprintf(stderr, "firewall-defence: no link code: %s\n", text.c_str());
        return 1;
    }
    // The code goes alone to stdout, so a script can capture it; the instructions go to stderr.
    std::printf("%s\n", text.c_str());
    std::fprintf(stderr,
                 "Type this code on the other machine (firewall-defence --link %s) within 10 "
                 "minutes; it works once.\n",
                 text.c_str());
    return 0;
}

int LinkThisMachine(const Options& options, const std::string& dataDir) {
    NetGamesService* net = nullptr;
    auto service = NetService(options, dataDir, net);
    if (!net) return 2;
    std::string error;
    auto store = engine::PreferenceStore::Open(dataDir + "/preferences.db", &error);
    if (!store) {
        std::fprintf(stderr, "firewall-defence: %s\n", error.c_str());
        return 1;
    }
    // This machine's own progress is kept before anything changes.
    std::string backup;
    const engine::StoreRead own = store->Read(kSaveKey);
    // Absent is fine: a new machine has nothing to keep. With any other failure there may be a
    // save that cannot be read, so the command stops before linking.
    if (own.status != engine::StoreStatus::Ok && own.status != engine::StoreStatus::Absent) {
        std::fprintf(stderr, "firewall-defence: cannot read this machine's save: %s\n",
                     own.reason.c_str());
        return 1;
    }
    // `backup` stays empty when there is no save or an empty one, and the later steps take that to
    // mean that no backup was made.
    if (own.status == engine::StoreStatus::Ok && !own.value.empty()) {
        backup = KeepProgressBeforeLink(dataDir, own.value, &error);
        if (backup.empty()) {
            std::fprintf(stderr, "firewall-defence: cannot keep this machine's progress: %s\n",
                         error.c_str());
            return 1;
        }
    }
    bool ok = false;
    net->LinkDevice(options.linkCode, [&](bool success, std::string why) {
        ok = success;
        error = std::move(why);
    });
    net->Drain();
    if (!ok) {
        std::fprintf(stderr, "firewall-defence: linking failed: %s\n", error.c_str());
        if (!backup.empty()) std::filesystem::remove(backup);  // nothing changed
        return 1;
    }
    // The linked player's cloud copy is what the next start loads.
    if (!store->DeleteKey(kSaveKey)) {
        std::fprintf(stderr, "firewall-defence: linked, but the local copy could not be cleared\n");
        return 1;
    }
    std::printf("Linked to the other machine's player.\n");
    if (!backup.empty())
        std::printf("This machine's progress before linking: %s\n", backup.c_str());
    return 0;
}

}  // namespace app
