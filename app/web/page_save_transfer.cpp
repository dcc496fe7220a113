// Export and import of the save text in a page.
#include "app/web/page_save_transfer.h"

#include <emscripten.h>

#include "app/save_commands.h"
#include "engine/core/log.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/save_backups.h"
#include "game/progress/the_tower.h"

namespace app {

namespace {

// Moves the save text between the running game and the player's files. Export hands the text to
// the browser as a download and is done at once. Import is split in two: ImportSave records itself
// in gPicking and opens the picker, and the page later calls fd_page_imported, which passes the
// text or the failure to that same object. The object must therefore outlive the wait for the
// player's choice.
PageSaveTransfer* gPicking = nullptr;  // whose picker is open

void Tell(const std::string& title, const std::string& message) {
    if (PopUpManager* p = PopUpManager::Instance) p->ShowPopup(title, message);
}

// clang-format off
EM_JS(void, fd_offer_download, (const char* name, const char* text), {
    var blob = new Blob([UTF8ToString(text)], {type: "text/plain"});
    var a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
});

// Returns as soon as the picker is asked for; the answer arrives later through the change event.
// The size is checked before the file is read, so an oversized one is never loaded.
EM_JS(void, fd_pick_file, (int maxBytes), {
    var input = document.createElement("input");
    input.type = "file";
    input.accept = ".txt,text/plain";
    input.style.display = "none";
    var answer = function(ok, text) {
        // lengthBytesUTF8 counts bytes without the closing zero, hence the extra one: "é" needs 3.
        var n = lengthBytesUTF8(text) + 1;
        var p = _malloc(n);
        stringToUTF8(text, p, n);
        _fd_page_imported(ok ? 1 : 0, p);
        // The buffer lives only for the call above; fd_page_imported copies it into a std::string
        // on the way to the handler.
        _free(p);
    };
    input.addEventListener("change", function() {
        var file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        if (file.size > maxBytes) { answer(false, "the file is larger than a save can be"); return; }
        file.text().then(function(t) { answer(true, t); },
                         function(e) { answer(false, "the file could not be read: " + e); });
    });
    document.body.appendChild(input);
    input.click();
});
// clang-format on

}  // namespace

void PageSaveTransfer::ExportSave() {
    TheTower* tower = TheTower::Instance;
    if (!tower || !tower->saveLoaded()) {
        Tell("Export", "The saved game has not loaded yet; try again in a moment.");
        return;
    }
    const std::string text = tower->GetSaveString();
    fd_offer_download(kFileName, text.c_str());
    engine::Log::Info(std::string("Save exported as a download (") + kFileName + ")");
}

void PageSaveTransfer::ImportSave() {
    gPicking = this;
    fd_pick_file(int(kMaxImportedSaveBytes));
}

void PageSaveTransfer::ImportFailed(const std::string& why) {
    Tell("Import error", "Could not import the save: " + why + ". Nothing was changed.");
}

// The order matters: the text is checked first, then the current record is backed up while the
// tower still holds it, and only then is it replaced and saved.
void PageSaveTransfer::Imported(const std::string& text) {
    TheTower* tower = TheTower::Instance;
    // Tested here and not in ImportSave, since this runs when the file has been read, which may be
    // much later.
    if (!tower || !tower->saveLoaded()) {
        Tell("Import error", "The saved game has not loaded yet; try again in a moment.");
        return;
    }
    std::string stored;
    // An empty reason means the text passed; stored then holds what is backed up against and
    // loaded below.
    if (const std::string why = CheckImportedSave(text, &stored); !why.empty()) {
        Tell("Import error", "The file " + why + ". Nothing was changed.");
        return;
    }
    // The record it replaces is kept first, as --import-save keeps it; a backup that fails
    // stops nothing.
    const SaveBackup backup =
        BackUpReplacedSave(dataDir_, tower->GetSaveString(), stored, SaveBackupReason::Import);
    if (backup.needed && backup.path.empty())
        engine::Log::Warning("The save the import replaces could not be backed up: " +
                             backup.error);
    if (!tower->LoadFromString(stored)) {
        Tell("Import error", "The save could not be loaded. Nothing was changed.");
        return;
    }
    tower->SaveCloud();  // the local copy, and the cloud's when signed in
    engine::Log::Info("Save imported from a file");
    Tell("Import", "The save was imported.");
}

}  // namespace app

// Only the page's script calls this, so KEEPALIVE keeps the linker from dropping it, and C linkage
// gives it the plain name the script uses.
extern "C" EMSCRIPTEN_KEEPALIVE void fd_page_imported(int ok, const char* text) {
    app::PageSaveTransfer* t = app::gPicking;
    if (!t) return;
    if (ok)
        t->Imported(text);
    else
        t->ImportFailed(text);
}
