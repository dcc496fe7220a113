// The account panel: link codes, the code field, the backup of this machine's progress.
#include "game/ui/account_panel.h"

#include <filesystem>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/file_io.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "game/progress/the_tower.h"
#include "game/services/games_service.h"
#include "game/services/link_backup.h"

namespace {

constexpr const char* kLocalSaveKey = "SaveString";  // the tower's local copy
constexpr size_t kCodeLength = 12;                   // the server's link codes

}  // namespace

// Runs once and wires the panel's starting state. The open button's visibility is decided here
// only, so a service that becomes able to link later does not bring it up.
void AccountPanel::Start() {
    GamesService* service = GamesService::Instance();
    if (openButton) openButton->gameObject().SetActive(service && service->CanLink());
    if (panel) panel->SetActive(false);
    if (codeField) {
        codeField->maxLength = kCodeLength;
        // Letters typed in lower case count; look-alikes the server never issues are kept
        // out (0, 1, I, L, O).
        codeField->accepts = [](char c) { return std::isalnum(static_cast<unsigned char>(c)); };
        // Each edit is folded to upper case in place, so "ab3" becomes "AB3" before the length is
        // tested. The link button is on at exactly 12 characters and off again at 11.
        codeField->onChanged = [this] {
            for (char& c : codeField->value) c = char(std::toupper(static_cast<unsigned char>(c)));
            codeField->Refresh(true);
            if (linkButton) linkButton->interactable = codeField->value.size() == kCodeLength;
        };
    }
    if (linkButton) linkButton->interactable = false;
}

void AccountPanel::Open() {
    if (panel) panel->SetActive(true);
}

// Hiding the panel cancels nothing: a request in flight still gets its answer, which clears busy_
// and writes the status.
void AccountPanel::Close() {
    if (panel) panel->SetActive(false);
}

void AccountPanel::SetStatus(const std::string& text) {
    if (statusText) statusText->text = text;
}

void AccountPanel::ShowCode() {
    GamesService* service = GamesService::Instance();
    if (busy_ || !service) return;
    busy_ = true;
    SetStatus("Asking the server for a code...");
    // The answer may come after this panel is destroyed, so the callback holds a handle and tests
    // it before touching any member.
    const engine::Ref<AccountPanel> ref(this);
    // `text` has two meanings: the code when ok is true, the reason when it is false.
    service->RequestLinkCode([ref](bool ok, std::string text) {
        if (!ref) return;
        ref->busy_ = false;
        if (ok) {
            if (ref->codeText) ref->codeText->text = "Your link code: " + text;
            ref->SetStatus("Type it on the other machine within 10 minutes. It works once.");
        } else {
            ref->SetStatus("No code: " + text);
        }
    });
}

// True means linking may go on, either because the copy was written or because there was nothing
// to keep. backupFile_ tells the two apart: it is empty in the second case.
bool AccountPanel::KeepLocalCopy() {
    engine::PreferenceStore* prefs = world().Get<engine::PreferenceStore>();
    backupFile_.clear();
    if (!prefs) {
        SetStatus("Linking stopped: no local store");
        return false;
    }
    const std::string text = prefs->GetString(kLocalSaveKey);
    if (text.empty()) return true;
    std::string error;
    // The backup goes into the preference file's own folder: for "saves/prefs.ini" that is
    // "saves".
    const std::string file = KeepProgressBeforeLink(
        std::filesystem::path(prefs->path()).parent_path().string(), text, &error);
    if (file.empty()) {
        SetStatus("Linking stopped: this machine's progress could not be kept (" + error + ")");
        return false;
    }
    backupFile_ = file;
    return true;
}

void AccountPanel::LinkWithTypedCode() {
    GamesService* service = GamesService::Instance();
    // busy_ has to be tested before KeepLocalCopy, which resets the backupFile_ that a pending
    // link's answer still reads. The length is tested again here, so the method does not depend on
    // the button's state.
    if (busy_ || !service || !codeField || codeField->value.size() != kCodeLength) return;
    // This machine's own progress is kept before anything changes.
    if (!KeepLocalCopy()) return;
    // Set only after the copy succeeded, so a refused copy leaves the panel ready for another try.
    busy_ = true;
    SetStatus("Linking...");
    const engine::Ref<AccountPanel> ref(this);
    service->LinkDevice(codeField->value, [ref](bool ok, std::string why) {
        if (!ref) return;
        ref->busy_ = false;
        if (!ok) {
            // A failed link leaves the local save in place, so the copy is not needed. The path is
            // cleared too, or backupFile() would name a deleted file.
            if (!ref->backupFile_.empty()) std::filesystem::remove(ref->backupFile_);
            ref->backupFile_.clear();
            ref->SetStatus("Linking failed: " + why);
            return;
        }
        // The device is the linked player's now: its cloud copy is this machine's progress.
        engine::PreferenceStore* prefs = ref->world().Get<engine::PreferenceStore>();
        // The old local save goes before the cloud copy is loaded. If it cannot be deleted, the
        // load is skipped and backupFile_ keeps its path.
        if (!prefs || !prefs->DeleteKey(kLocalSaveKey)) {
            ref->SetStatus("Linked, but the local copy could not be cleared");
            return;
        }
        if (TheTower::Instance) TheTower::Instance->LoadCloud();
        ref->codeField->value.clear();
        ref->codeField->Refresh(false);
        // The player sees only the backup's file name; the log line below gets the whole path.
        ref->SetStatus(ref->backupFile_.empty()
                           ? "Linked: the other machine's progress is loading."
                           : "Linked: the other machine's progress is loading. This machine's "
                             "progress is kept in " +
                                 std::filesystem::path(ref->backupFile_).filename().string());
        engine::Log::Info("Linked this machine to another player; backup: " +
                          (ref->backupFile_.empty() ? std::string("none") : ref->backupFile_));
    });
}

void AccountPanel::ListBindings(engine::BindingList& out) const {
    out.Add("openButton", openButton);
    out.Add("panel", panel);
    out.Add("codeText", codeText);
    out.Add("statusText", statusText);
    out.Add("codeField", codeField);
    out.Add("linkButton", linkButton);
}
