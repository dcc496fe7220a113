// Export and import of the local save string, validated by the same reader as the game's loader.
#include "app/save_commands.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "engine/storage/file_io.h"
#include "engine/storage/paths.h"
#include "engine/storage/preference_store.h"
#include "game/progress/save_string.h"

namespace app {

namespace {

constexpr const char* kSaveKey = "SaveString";
// A save string is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxSaveFileBytes = 1u << 20;

int Fail(const std::string& message) {
    std::fprintf(stderr, "firewall-defence: %s\n", message.c_str());
    return 1;
}

std::string StorePath(const std::string& dataDir) {
    return dataDir + "/preferences.db";
}

std::string_view TrimSpace(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

int ExportSave(const std::string& dataDir, const std::string& file) {
    const std::string storePath = StorePath(dataDir);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(storePath, ec))
        return Fail("no saved game to export: " + storePath + " does not exist");
    std::string error;
    const auto store = engine::PreferenceStore::Open(storePath, &error);
    if (!store) return Fail("cannot open " + storePath + ": " + error);
    const std::string text = store->GetString(kSaveKey);
    if (text.empty()) return Fail("no saved game to export in " + storePath);

    SaveRecord record;
    std::string why;
    if (!ParseSaveString(text, record, &why))
        std::fprintf(stderr,
                     "firewall-defence: warning: the stored save is not valid (%s); exported "
                     "as it is\n",
                     why.c_str());
    if (!engine::WriteFileAtomic(file, text, &error))
        return Fail("cannot write the save: " + error);
    std::printf("firewall-defence: exported the save to %s\n", file.c_str());
    return 0;
}

int ImportSave(const std::string& dataDir, const std::string& file) {
    std::string error;
    const auto contents = engine::ReadFile(file, &error, kMaxSaveFileBytes);
    if (!contents) return Fail("cannot read the save: " + error);
    const std::string_view text = TrimSpace(*contents);
    if (text.empty()) return Fail(file + " is empty, not a save string; nothing was changed");

    SaveRecord record;
    std::string why;
    if (!ParseSaveString(text, record, &why))
        return Fail(file + " is not a valid save (" + why + "); nothing was changed");

    // Stamped now, so that the next load takes it over an older cloud copy.
    const std::size_t firstValueEnd = text.find('%');  // present: the text is valid
    const std::string stamped =
        std::to_string(SaveStampNow()) + std::string(text.substr(firstValueEnd));

    if (!engine::EnsureDir(dataDir, &error))
        return Fail("cannot use the data folder " + dataDir + ": " + error);
    const std::string storePath = StorePath(dataDir);
    const auto store = engine::PreferenceStore::Open(storePath, &error);
    if (!store) return Fail("cannot open " + storePath + ": " + error + "; nothing was changed");
    if (!store->SetString(kSaveKey, stamped))
        return Fail("cannot store the save in " + storePath + "; nothing was changed");
    std::printf("firewall-defence: imported the save from %s\n", file.c_str());
    return 0;
}

}  // namespace app
