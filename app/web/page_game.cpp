// Starting the game in a page, and its page life: the quit save when hidden, the copy to
// IndexedDB after each frame that wrote.
#include "app/web/page_game.h"

#include <sqlite3.h>

#include <cstdio>

#include "engine/backend/web/web_storage.h"
#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "game/feedback/sound_presets.h"
#include "game/progress/the_tower.h"

namespace app {

namespace {
PageGame* gGame = nullptr;
}  // namespace

PageGame* ThePageGame() {
    return gGame;
}

int PlayInPage(const Options& options) {
    namespace storage = engine::web_storage;
    auto page = std::make_unique<PageGame>();
    std::string error;
    if (!page->platform.Open("#canvas", &error)) {
        std::fprintf(stderr, "firewall-defence: cannot draw in this page (%s)\n", error.c_str());
        return 1;
    }
    // The music loop is made on a worker while the page starts, not at its first note on
    // the page's thread.
    if (page->platform.Audio()) {
        page->music = SoundClip(Sound::MusicLoop);
        if (page->music) page->music->Prefetch();
    }
    std::string why;
    if (!storage::Available(&why)) {
        // Play goes on; every save then reports "Save error", as a disk that refuses would.
        engine::Log::Warning("The browser's storage cannot be used (" + why +
                             "); progress is kept in memory only");
        engine::PreferenceStore::SetWritesRefused(SQLITE_IOERR);
    }
    page->game = std::make_unique<GameApp>(page->platform, options, storage::DataDir());
    if (!page->game->Boot(&error)) {
        std::fprintf(stderr, "firewall-defence: %s\n", error.c_str());
        return 1;
    }
    page->transfer = std::make_unique<PageSaveTransfer>(storage::DataDir());
    page->game->engine().world().SetService<SaveTransfer>(page->transfer.get());
    PageGame* p = page.get();
    // A browser may end a hidden page without warning: hiding it is the application's quit.
    p->platform.OnHidden([p] {
        p->game->engine().RunQuitSave();
        storage::Flush();
    });
    // A refused copy: the save that follows fails as a refused disk write, so the player
    // hears of it ("Save error") and the record stays in memory.
    storage::OnRefused([] {
        if (TheTower* tower = TheTower::Instance) tower->SaveLocal();
    });
    p->loop = std::make_unique<engine::PageLoop>(p->game->engine(), p->platform);
    p->loop->Start([] { storage::Flush(); },
                   [p] {
                       p->game->engine().Quit();
                       storage::Flush();
                       std::printf("fd: quit\n");
                       std::fflush(stdout);
                   });
    gGame = page.release();
    return 0;
}

}  // namespace app
