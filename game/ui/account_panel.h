// AccountPanel: the title screen's account panel, for a networked games service. On the first
// machine it shows a link code; on the second a field takes that code, this machine's own
// progress is kept as a backup file and the linked player's cloud copy loads.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class Text;
class TextField;
}  // namespace engine

class AccountPanel : public engine::Component {
  public:
    engine::Button* openButton = nullptr;  // on the title screen; shown only when linking works
    engine::GameObject* panel = nullptr;   // the modal, closed at start
    engine::Text* codeText = nullptr;      // this machine's code, once asked for
    engine::Text* statusText = nullptr;    // what the last action did
    engine::TextField* codeField = nullptr;
    engine::Button* linkButton = nullptr;

    void Start() override;
    void ListBindings(engine::BindingList& out) const override;
    void Open();
    void Close();
    // Asks the service for a code and shows it.
    void ShowCode();
    // Links this machine with the code typed in the field.
    void LinkWithTypedCode();
    // Where this machine's progress went before the last link; empty when there was none.
    const std::string& backupFile() const { return backupFile_; }

  private:
    void SetStatus(const std::string& text);
    // The local copy into a file beside the preferences. False, with the status set, when it
    // cannot be kept.
    bool KeepLocalCopy();

    bool busy_ = false;  // a request is in flight: one at a time
    std::string backupFile_;
};
