// Toaster: short notices at the top of the screen, for news a player would otherwise miss
// (a research completing, an advert's reward paid). On the persistent tower object; each
// notice is built under the loaded scene's interface root and goes after a few seconds of
// real time (it shows while an advert has stopped the engine's clock, too).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/color.h"

namespace engine {
class GameObject;
}

class Toaster : public engine::Component {
  public:
    static inline Toaster* Instance = nullptr;

    float seconds = 3;
    // A backup notice names a file: it stays longer, to be read.
    float backupSeconds = 8;
    engine::Color panel = engine::Color::FromBytes(24, 32, 48, 235);
    engine::Color textColour{1, 1, 1, 1};

    // Shows `text` in place of any notice shown now; nothing without a toaster.
    static void Notify(std::string text);
    // `forSeconds` <= 0: `seconds`. A line break makes the panel a line taller.
    void Show(std::string text, float forSeconds = 0);
    // The notice shown now, or null.
    engine::GameObject* shown() const { return toast_.get(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::GameObject> toast_;
    double shownAt_ = 0;
    float showFor_ = 0;
    uint32_t researchSeen_ = 0;
    uint32_t backupSeen_ = 0;  // the serial of the tower's last save backup already told
    bool primed_ = false;
};
