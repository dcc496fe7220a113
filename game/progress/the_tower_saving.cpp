// The tower's saving: the record to and from the preference store and the cloud saved game,
// one operation at a time, never writing a record that was not loaded.
#include "game/progress/the_tower.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/folder_files.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/store_recovery.h"
#include "game/economy/ability_manager.h"
#include "game/economy/research_manager.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/save_string.h"
#include "game/progress/vorn_time.h"
#include "game/services/games_service.h"

namespace {

constexpr const char* kSaveKey = "SaveString";
constexpr const char* kCloudSaveName = "Vorn_Save";
// Where a copy that failed validation is kept before a later save replaces it.
constexpr const char* kRejectedLocalKey = "RejectedLocalSave";
constexpr const char* kRejectedCloudKey = "RejectedCloudSave";
constexpr int kQuitPollMs = 10;

void ShowPopup(const std::string& title, const std::string& message) {
    if (PopUpManager::Instance) {
        PopUpManager::Instance->ShowPopup(title, message);
    } else {
        engine::Log::Info("Pop-up (none in this scene): " + title + ": " + message);
    }
}

constexpr float kFloatMax = std::numeric_limits<float>::max();

template <class T, size_t N>
void CopyIn(const std::vector<T>& from, std::array<T, N>& to) {
    for (size_t i = 0; i < N && i < from.size(); ++i) to[i] = from[i];
}
template <class T, size_t N>
void CopyOut(const std::array<T, N>& from, std::vector<T>& to) {
    for (size_t i = 0; i < N && i < to.size(); ++i) to[i] = from[i];
}

SaveRecord RecordOf(const TheTower& tower) {
    SaveRecord r;
    const double total = tower.TotalPlaytime();
    r.totalPlaytime = total >= 0 ? float(std::min(total, double(kFloatMax))) : 0.0f;
    r.highestWaveCompleted = tower.HighestWaveCompleted;
    r.startingLevel = tower.StartingLevel;
    CopyIn(tower.TowerStats, r.towerStats);
    CopyIn(tower.Currencies, r.currencies);
    CopyIn(tower.Loots, r.loots);
    CopyIn(tower.ResearchTime, r.researchTime);
    CopyIn(tower.Abilities, r.abilities);
    return r;
}

}  // namespace

// The service's answers: each starts the next step of the operation in flight, or ends it.
struct TheTower::Saving {
    // Loads and a reset make the record what it is; they may run before the first load.
    static bool DefinesRecord(SaveOp op) {
        return op == SaveOp::LoadLocal || op == SaveOp::LoadCloud || op == SaveOp::ResetSave;
    }

    static auto Opened(TheTower& tower) {
        return [ref = engine::Ref<TheTower>(&tower)](SavedGameStatus s, SavedGameHandle g) {
            if (ref) SavedGameOpened(*ref, s, std::move(g));
        };
    }

    static void SavedGameOpened(TheTower& tower, SavedGameStatus status, SavedGameHandle game) {
        GamesService* service = GamesService::Instance();
        if (!service) status = SavedGameStatus::InternalError;  // the service went away
        if (status != SavedGameStatus::Success) {
            ShowPopup("Save State", "Error opening game: " + std::string(ToString(status)));
            if (!tower.isSaving) tower.LoadLocalCopy();  // as a failed sign-in does
            tower.FinishCloudOp();
            return;
        }
        const engine::Ref<TheTower> ref(&tower);
        if (!tower.isSaving) {
            service->ReadCloudSave(game, [ref](SavedGameStatus s, std::vector<uint8_t> data) {
                if (ref) SavedGameLoaded(*ref, s, std::move(data));
            });
            return;
        }
        // Built now, after the local copy, so the cloud stamp is never the older one.
        const std::string text = tower.GetSaveString();
        std::vector<uint8_t> bytes(text.begin(), text.end());
        const std::string description = "Saved game at " + SaveStampText(SaveStampNow());
        // A reset replaces what the service holds, however long that was played; so does one
        // made while the cloud could not be reached.
        if (tower.ResetPending()) tower.cloudReset_ = true;
        game.reset = tower.cloudReset_;
        service->WriteCloudSave(game, description, tower.TotalPlaytime(), std::move(bytes),
                                [ref](SavedGameStatus s, SavedGameHandle g) {
                                    if (ref) SavedGameWritten(*ref, s, std::move(g));
                                });
    }

    static void SavedGameLoaded(TheTower& tower, SavedGameStatus status,
                                std::vector<uint8_t> data) {
        if (status != SavedGameStatus::Success) {
            engine::Log::Warning("Error reading game: " + std::string(ToString(status)));
            tower.LoadLocalCopy();
            tower.FinishCloudOp();
            return;
        }
        const std::string cloud(data.begin(), data.end());
        std::string local;
        // Without the local copy the newer of the two cannot be known: nothing loads.
        if (tower.ReadLocalCopy(local, SaveOp::LoadCloud)) tower.LoadNewerCopy(local, cloud);
        tower.FinishCloudOp();
    }

    static void SavedGameWritten(TheTower& tower, SavedGameStatus status, SavedGameHandle) {
        if (status == SavedGameStatus::Success) {
            engine::Log::Info(std::string(ToString(status)));
            auto* prefs = tower.world().Get<engine::PreferenceStore>();
            if (tower.cloudReset_ && prefs && tower.ResetPending())
                prefs->DeleteKey(PENDING_RESET_KEY);  // the cloud holds the reset now
        } else {
            engine::Log::Warning(std::string(ToString(status)));
        }
        tower.FinishCloudOp();
    }
};

void TheTower::LoadLocal() {
    AskSave(SaveOp::LoadLocal);
}
void TheTower::LoadCloud() {
    AskSave(SaveOp::LoadCloud);
}
void TheTower::SaveLocal() {
    AskSave(SaveOp::SaveLocal);
}
void TheTower::SaveCloud() {
    AskSave(SaveOp::SaveCloud);
}
void TheTower::ResetSave() {
    AskSave(SaveOp::ResetSave);
}

void TheTower::SaveOnQuit() {
    SaveCloud();
    // The answers come from Pump(), which no step calls any more: pump here, for a while.
    GamesService* service = GamesService::Instance();
    for (int waited = 0; service && savePending() && waited < QUIT_WAIT_MS; waited += kQuitPollMs) {
        service->Pump();
        if (savePending()) std::this_thread::sleep_for(std::chrono::milliseconds(kQuitPollMs));
    }
    if (savePending())
        engine::Log::Warning("Quit before the cloud save finished; the local copy is written");
}

bool TheTower::savePending() const {
    if (cloudInFlight_) return true;
    return std::any_of(saveQueue_.begin(), saveQueue_.end(),
                       [this](SaveOp op) { return saveLoaded_ || Saving::DefinesRecord(op); });
}

void TheTower::AskSave(SaveOp op) {
    saveQueue_.push_back(op);
    if (!saveLoaded_ && !Saving::DefinesRecord(op))
        engine::Log::Info("Save held back until the saved game has been loaded");
    RunSaveQueue();
}

void TheTower::RunSaveQueue() {
    if (runningSaveQueue_) return;  // an answer inside a call: the loop below goes on
    runningSaveQueue_ = true;
    while (!cloudInFlight_) {
        // Before the first load only a load (or a reset) may run; saves keep their order.
        auto next = saveLoaded_
                        ? saveQueue_.begin()
                        : std::find_if(saveQueue_.begin(), saveQueue_.end(), Saving::DefinesRecord);
        if (next == saveQueue_.end()) break;
        const SaveOp op = *next;
        saveQueue_.erase(next);
        BeginSaveOp(op);
    }
    runningSaveQueue_ = false;
}

void TheTower::BeginSaveOp(SaveOp op) {
    switch (op) {
        case SaveOp::LoadLocal:
            LoadLocalCopy();
            break;
        case SaveOp::SaveLocal:
            WriteLocalCopy();
            break;
        case SaveOp::SaveCloud:
            BeginCloudSave();
            break;
        case SaveOp::LoadCloud: {
            isSaving = false;
            hasBeenWarnedLocalSave = false;
            GamesService* service = GamesService::Instance();
            if (!service) {
                engine::Log::Warning("No games service: loading the local copy");
                LoadLocalCopy();
                break;
            }
            cloudInFlight_ = true;
            service->OpenCloudSave(kCloudSaveName, Saving::Opened(*this));
            break;
        }
        case SaveOp::ResetSave: {
            // The record the reset replaces: the one in play, or before any load the stored one.
            std::string replaced;
            if (saveLoaded_) {
                replaced = GetSaveString();
            } else if (const auto* prefs = world().Get<engine::PreferenceStore>()) {
                replaced = prefs->GetString(kSaveKey);
            }
            BackUpReplaced(replaced, "", SaveBackupReason::Reset);
            // Kept until the cloud has taken the reset, so its longer copy never undoes it.
            if (auto* store = world().Get<engine::PreferenceStore>())
                store->SetString(PENDING_RESET_KEY, "reset");
            isSaving = true;
            // Completed research turns them on again.
            upgradedFiring = false;
            ShockWaveUnlocked = false;
            LoadFromString(GetEmptySaveString());
            cloudReset_ = true;
            BeginCloudSave();
            cloudReset_ = cloudInFlight_;  // only the write this reset started is one
            break;
        }
    }
}

void TheTower::BeginCloudSave() {
    GamesService* service = GamesService::Instance();
    if (service && service->IsSignedIn()) {
        isSaving = true;
        hasBeenWarnedLocalSave = false;
        WriteLocalCopy();
        cloudInFlight_ = true;
        service->OpenCloudSave(kCloudSaveName, Saving::Opened(*this));
        return;
    }
    if (!hasBeenWarnedLocalSave)
        ShowPopup("Cloud error", "Unable to reach the Cloud, saving locally");
    hasBeenWarnedLocalSave = true;
    WriteLocalCopy();
}

void TheTower::FinishCloudOp() {
    cloudInFlight_ = false;
    cloudReset_ = false;
    RunSaveQueue();
}

void TheTower::WriteLocalCopy() {
    const std::string text = GetSaveString();
    engine::PreferenceStore* prefs = world().Get<engine::PreferenceStore>();
    if (!prefs) {
        engine::Log::Warning("No preference store: the local copy is not written");
        return;
    }
    if (prefs->SetString(kSaveKey, text)) return;  // logs the reason when it fails
    // Every later save tries again; the player hears of it once.
    if (!saveErrorShown_) ShowPopup("Save error", "Could not save: " + prefs->lastWriteError());
    saveErrorShown_ = true;
}

bool TheTower::ReadLocalCopy(std::string& text, SaveOp retry) {
    text.clear();
    const engine::PreferenceStore* prefs = world().Get<engine::PreferenceStore>();
    if (!prefs) {
        engine::Log::Warning("No preference store: there is no local copy to load");
        return true;
    }
    engine::StoreRead read = prefs->Read(kSaveKey);
    if (read.status == engine::StoreStatus::Ok || read.status == engine::StoreStatus::Absent) {
        text = std::move(read.value);
        readErrorShown_ = false;
        return true;
    }
    // Not an absent save: the record stays as it is, and so does the hold on saves.
    engine::Log::Warning("The local save could not be read (" + read.reason +
                         "); the progress stays as it was");
    if (!readErrorShown_) {
        ShowPopup("Load error", "Could not read the local save: " + read.reason +
                                    (saveLoaded_ ? ". The game goes on with the progress in play."
                                                 : ". Nothing is saved until it can be read; "
                                                   "the game tries again every 30 seconds."));
    }
    readErrorShown_ = true;
    // A record loaded earlier in this run is the progress itself: a later load must never
    // replace it in the middle of play, so only a never-loaded record waits for a retry.
    if (!saveLoaded_) {
        readRetry_ = retry;
        readRetryAt_ = world().time().unscaledTime + READ_RETRY_SECONDS;
    }
    return false;
}

void TheTower::RetryFailedRead() {
    if (!readRetry_ || world().time().unscaledTime < readRetryAt_) return;
    const SaveOp op = *readRetry_;
    readRetry_.reset();
    AskSave(op);
}

void TheTower::FirstLoadFinished(bool fromCloud) {
    WriteKeptBackups();
    // The local games service's damaged database, moved aside at start: told once.
    std::string cloudNote;
    const GamesService* service = GamesService::Instance();
    const std::string cloudMoved = service ? service->DamagedDatabaseMovedTo() : std::string();
    if (!cloudMoved.empty() && !cloudNoticeShown_) {
        cloudNoticeShown_ = true;
        cloudNote = "The Cloud's saved games were damaged and have been moved to " + cloudMoved +
                    "; a new Cloud store was made, and the next save fills it.";
    }
    const auto* notice = world().Get<engine::DamagedStoreNotice>();
    if (notice && !recoveryNoticeShown_) {
        recoveryNoticeShown_ = true;
        ShowPopup("Local save damaged",
                  "The local save was damaged and has been moved to " + notice->movedTo +
                      (fromCloud ? ". The Cloud copy was loaded."
                                 : ". The Cloud could not be reached, so this game starts anew; "
                                   "the Cloud copy loads when it can be reached.") +
                      (cloudNote.empty() ? "" : " " + cloudNote));
        return;
    }
    if (!cloudNote.empty()) ShowPopup("Cloud save damaged", cloudNote);
}

void TheTower::LoadLocalCopy() {
    std::string text;
    if (!ReadLocalCopy(text, SaveOp::LoadLocal)) return;
    if (!LoadFromString(text)) {
        KeepRejected(kRejectedLocalKey, text);
        // The load has finished all the same: from here on saves write what is in memory.
        if (!saveLoaded_) LoadFromString("");
    }
    FirstLoadFinished(false);
}

void TheTower::LoadNewerCopy(const std::string& local, const std::string& cloud) {
    SaveRecord scratch;
    std::string why;
    if (!local.empty() && !ParseSaveString(local, scratch, &why)) {
        engine::Log::Warning("The local copy is not a valid save, ignored: " + why);
        KeepRejected(kRejectedLocalKey, local);
    }
    if (!cloud.empty() && !ParseSaveString(cloud, scratch, &why)) {
        engine::Log::Warning("The cloud copy is not a valid save, ignored: " + why);
        KeepRejected(kRejectedCloudKey, cloud);
    }
    engine::PreferenceStore* prefs = world().Get<engine::PreferenceStore>();
    // A new store made for a damaged one must not win by its newer stamp alone; copies from
    // many machines are compared by played time too, one machine's by its clock.
    const bool recovered = prefs && prefs->HasKey(RECOVERED_STORE_KEY);
    GamesService* service = GamesService::Instance();
    const bool byPlayTime = recovered || (service && service->ComparesPlayedTime());
    SaveChoice choice = byPlayTime ? ChooseSaveByPlayTime(local, cloud) : ChooseSave(local, cloud);
    // A reset or an import the cloud has not had yet is the player's latest word.
    const bool resetPending = ResetPending() && !local.empty() && ParseSaveString(local, scratch);
    if (resetPending) {
        engine::Log::Info(
            "A reset or an import made while the Cloud could not be reached "
            "replaces the Cloud copy");
        choice = SaveChoice::Local;
    }
    if (recovered) prefs->DeleteKey(RECOVERED_STORE_KEY);  // the cloud has been met
    switch (choice) {
        case SaveChoice::Local:
            // The next save writes this copy over the cloud's.
            BackUpReplaced(cloud, local, SaveBackupReason::LocalWon);
            LoadFromString(local);
            break;
        case SaveChoice::Cloud:
            // The next save writes the cloud copy over this machine's.
            BackUpReplaced(local, cloud, SaveBackupReason::CloudWon);
            LoadFromString(cloud);
            break;
        case SaveChoice::NewGame:
            // Neither copy holds a record: a new game, unless one was loaded in this run.
            if (!saveLoaded_) LoadFromString(GetEmptySaveString());
            break;
    }
    FirstLoadFinished(true);
    if (resetPending && choice == SaveChoice::Local) AskSave(SaveOp::SaveCloud);
}

bool TheTower::ResetPending() const {
    const auto* prefs = world().Get<engine::PreferenceStore>();
    return prefs && prefs->HasKey(PENDING_RESET_KEY);
}

std::string TheTower::KeptSaveKey(SaveBackupReason reason) {
    return "KeptSave-" + std::string(SaveBackupReasonName(reason));
}

void TheTower::WriteKeptBackups() {
    engine::PreferenceStore* prefs = world().Get<engine::PreferenceStore>();
    if (!prefs) return;
    for (SaveBackupReason reason : {SaveBackupReason::CloudWon, SaveBackupReason::LocalWon,
                                    SaveBackupReason::Reset, SaveBackupReason::Import}) {
        const std::string key = KeptSaveKey(reason);
        const engine::StoreRead kept = prefs->Read(key);
        if (kept.status != engine::StoreStatus::Ok) continue;
        const SaveBackup backup =
            BackUpReplacedSave(engine::FolderOfPath(prefs->path()), kept.value, "", reason);
        if (backup.needed && backup.path.empty()) continue;  // still kept in the store
        if (!backup.path.empty())
            engine::Log::Info("The record kept under \"" + key + "\" was written to " +
                              backup.path + "; firewall-defence --import-save " + backup.path +
                              " brings it back");
        prefs->DeleteKey(key);
    }
}

void TheTower::KeepRejected(const char* key, const std::string& text) {
    if (text.empty()) return;
    engine::PreferenceStore* prefs = world().Get<engine::PreferenceStore>();
    if (prefs && prefs->SetString(key, text))
        engine::Log::Warning(std::string("The rejected save text is kept under \"") + key + "\"");
}

void TheTower::BackUpReplaced(const std::string& replaced, const std::string& replacement,
                              SaveBackupReason reason) {
    engine::PreferenceStore* prefs = world().Get<engine::PreferenceStore>();
    if (!prefs) return;  // no local store, no data folder
    const SaveBackup backup =
        BackUpReplacedSave(engine::FolderOfPath(prefs->path()), replaced, replacement, reason);
    if (!backup.needed) return;
    const char* what =
        reason == SaveBackupReason::CloudWon   ? "The local copy, replaced by the cloud copy,"
        : reason == SaveBackupReason::LocalWon ? "The cloud copy, replaced by the local copy,"
                                               : "The progress before the reset";
    std::string storeKey;
    if (backup.path.empty()) {
        engine::Log::Warning(std::string(what) + " could not be backed up: " + backup.error);
        // Never replaced without a copy: the store keeps it until a file can be written.
        storeKey = KeptSaveKey(reason);
        if (prefs->SetString(storeKey, replaced)) {
            engine::Log::Warning(std::string(what) + " is kept in " + prefs->path() + " under \"" +
                                 storeKey +
                                 "\"; the next start that can write the backups folder puts it "
                                 "there, and firewall-defence --import-save brings it back");
        } else {
            storeKey.clear();
        }
    } else {
        engine::Log::Info(std::string(what) + " was kept in " + backup.path +
                          "; firewall-defence --import-save " + backup.path + " brings it back");
    }
    ++lastBackup_.serial;
    lastBackup_.reason = reason;
    lastBackup_.path = backup.path;
    lastBackup_.error = backup.error;
    lastBackup_.storeKey = storeKey;
}

// ---- the record to and from its save string ----

std::string TheTower::GetSaveString() {
    const double total = TotalPlaytime();
    SaveRecord record = RecordOf(*this);
    record.stamp = SaveStampNow();
    if (const int clamped = ClampToSaveRanges(record))
        engine::Log::Warning("Saving: " + std::to_string(clamped) +
                             " values outside the save's ranges were written clamped");
    // Re-anchor in double: the total play time stays exactly what it was.
    PlayTimeSinceSave = total;
    LastSave = VornTime::Time();
    return FormatSaveString(record);
}

std::string TheTower::GetEmptySaveString() {
    return EmptySaveStringOfShape(GetSaveString(), SaveStampNow());
}

bool TheTower::LoadFromString(std::string savedData) {
    while (savedData.empty()) savedData = GetEmptySaveString();
    SaveRecord r;
    std::string why;
    if (!ParseSaveString(savedData, r, &why)) {
        engine::Log::Warning("Save rejected, the progress stays as it was: " + why);
        return false;
    }
    // LastSave stays: the play time is the stored one plus the clock since the last anchoring.
    PlayTimeSinceSave = r.totalPlaytime;
    HighestWaveCompleted = r.highestWaveCompleted;
    StartingLevel = r.startingLevel;
    CopyOut(r.towerStats, TowerStats);
    CopyOut(r.currencies, Currencies);
    CopyOut(r.loots, Loots);
    CopyOut(r.researchTime, ResearchTime);
    CopyOut(r.abilities, Abilities);
    saveLoaded_ = true;

    RescaleTower(false);
    if (loadListener) loadListener->OnRecordLoaded();
    if (ResearchManager::Instance) ResearchManager::Instance->UpdateResearchBitArray();
    if (AbilityManager::Instance) AbilityManager::Instance->Init();
    return true;
}
