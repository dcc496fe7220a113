// SaveTransfer: carrying the save text by hand, where the platform can hand the player a
// file and let them pick one (a web page: a download and a file picker). The title screen
// shows its "Export Save" and "Import Save" buttons only when the world has one.
#pragma once

class SaveTransfer {
  public:
    virtual ~SaveTransfer() = default;
    // Offers the record in play as a file of its save text.
    virtual void ExportSave() = 0;
    // Asks for a file; a valid save text becomes the record (the one it replaces is kept
    // among the backups), anything else is refused with the reason and changes nothing.
    virtual void ImportSave() = 0;
};
