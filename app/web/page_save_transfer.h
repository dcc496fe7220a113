// The title screen's "Export Save" and "Import Save" in a page: the record's save text as a
// download, and a file picker whose file is checked as --import-save checks one.
#pragma once

#include <string>

#include "game/services/save_transfer.h"

namespace app {

class PageSaveTransfer : public SaveTransfer {
  public:
    explicit PageSaveTransfer(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    void ExportSave() override;
    void ImportSave() override;
    // The picked file's text (from the page's file reader), or the reason it could not be read.
    void Imported(const std::string& text);
    void ImportFailed(const std::string& why);

    static constexpr const char* kFileName = "firewall-defence-save.txt";

  private:
    std::string dataDir_;
};

}  // namespace app
