// Save: reads and writes the Bitcoin balance in the key-value save file (engine::SaveFile),
// which the world offers as a service; without one both operations only log.
#include "game/progress/save.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/save_file.h"
#include "game/progress/the_tower.h"

namespace {
int32_t* BitcoinBalance() {
    TheTower* tower = TheTower::Instance;
    if (!tower || tower->Currencies.size() <= size_t(Index(Currency::Bitcoin))) return nullptr;
    return &tower->Currencies[Index(Currency::Bitcoin)];
}
}  // namespace

void Save::Loading() {
    engine::SaveFile* file = world().Get<engine::SaveFile>();
    int32_t* balance = BitcoinBalance();
    if (!file || !balance) {
        engine::Log::Info("Save: no save file or no tower, nothing loaded");
        return;
    }
    if (file->KeyExists(KEY)) *balance = file->Load(KEY);
}

void Save::Saving() {
    engine::SaveFile* file = world().Get<engine::SaveFile>();
    const int32_t* balance = BitcoinBalance();
    if (!file || !balance) {
        engine::Log::Info("Save: no save file or no tower, nothing saved");
        return;
    }
    if (!TheTower::Instance->saveLoaded()) {
        engine::Log::Info("Save: the saved game has not loaded yet, nothing saved");
        return;
    }
    file->Save(KEY, *balance);  // logs the reason when it fails
}
