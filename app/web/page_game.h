// The game in a page: the platform, the running game and its loop, alive for the page's life.
#pragma once

#include <memory>

#include "app/game_app.h"
#include "app/options.h"
#include "app/web/page_save_transfer.h"
#include "engine/audio/audio_clip.h"
#include "engine/backend/web/page_loop.h"
#include "engine/backend/web/web_platform.h"

namespace app {

struct PageGame {
    engine::WebPlatform platform;
    std::shared_ptr<const engine::AudioClip> music;  // made ahead, on a worker
    std::unique_ptr<GameApp> game;
    std::unique_ptr<PageSaveTransfer> transfer;
    std::unique_ptr<engine::PageLoop> loop;
};

// The one game of this page, or null before it started (or when it could not).
PageGame* ThePageGame();

// Opens the canvas, boots the game on the page's storage and starts the loop; returns at
// once (the loop runs on the animation frame). Non-zero when the game cannot start.
int PlayInPage(const Options& options);

}  // namespace app
