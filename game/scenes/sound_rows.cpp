// The sound section's widgets and their bindings to a SoundPanel.
#include "game/scenes/sound_rows.h"

#include <string>

#include "engine/ui/ui.h"
#include "game/scenes/game_hud_values.h"
#include "game/scenes/widgets.h"
#include "game/ui/sound_panel.h"

namespace scenes {

namespace v = sound_rows;
namespace look = hud_values;

// Adds the SoundPanel to the dialog object itself and places the widgets around its centre:
// headerY is the title's height above the middle, and the rows and the hint hang at fixed drops
// below it.
SoundPanel& BuildSoundRows(engine::World& world, engine::GameObject& dialog, float headerY,
                           SoundRowsFit fit) {
    const bool touch = fit == SoundRowsFit::Touch;
    const float width = touch ? 680 : 900;
    // Label, "-", value and "+" from the left; a touch dialog's row is narrower, its buttons
    // taller.
    const float labelX = touch ? -190 : -230, labelWidth = touch ? 260 : 300;
    // Centres, chosen so that neighbours don't overlap. On touch, "-" covers -28 to 68, the
    // 150-wide value 70 to 220 and "+" 222 to 318, so widening one of them means shifting the
    // others.
    const float downX = 20, valueX = touch ? 145 : 150, upX = touch ? 270 : 280;
    const engine::Vec2 button = touch ? engine::Vec2(96, 92) : engine::Vec2(96, 80);
    MakeLabel(world, dialog, "SoundTitle", At({0.5f, 0.5f}, {width, 56}, {0, headerY}),
              std::string(v::kTitle), 40, look::kTitle);
    // Must exist before the table below, which takes the addresses of its fields.
    SoundPanel& panel = dialog.AddComponent<SoundPanel>();
    SoundPanel* p = &panel;
    // One line of the section: its texts, its height, the panel's two handlers and the panel
    // fields that receive the created widgets. The double pointers let a single loop fill either
    // line's fields.
    struct Row {
        std::string_view label, name;
        float y;
        void (SoundPanel::*down)();
        void (SoundPanel::*up)();
        engine::Text** value;
        engine::Button** downButton;
        engine::Button** upButton;
    };
    const Row rows[] = {
        {v::kMusicLabel, "Music", headerY - v::kMusicRow, &SoundPanel::MusicDown,
         &SoundPanel::MusicUp, &panel.musicValue, &panel.musicDown, &panel.musicUp},
        {v::kEffectsLabel, "Effects", headerY - v::kEffectsRow, &SoundPanel::EffectsDown,
         &SoundPanel::EffectsUp, &panel.effectsValue, &panel.effectsDown, &panel.effectsUp},
    };
    for (const Row& r : rows) {
        const std::string name(r.name);
        MakeLabel(world, dialog, name + "Label", At({0.5f, 0.5f}, {labelWidth, 80}, {labelX, r.y}),
                  std::string(r.label), 40, {1, 1, 1, 1}, engine::TextAlign::Left);
        // Copied out because the table is local, while the listeners run long after it is gone.
        auto down = r.down, up = r.up;
        *r.downButton = &MakeButton(world, dialog, name + "DownButton",
                                    At({0.5f, 0.5f}, button, {downX, r.y}), "-", look::kButton, 48);
        (*r.downButton)->AddListener([p, down] { (p->*down)(); });
        *r.value =
            &MakeLabel(world, dialog, name + "Value", At({0.5f, 0.5f}, {150, 80}, {valueX, r.y}),
                       SoundPanel::Label(100), 40);
        *r.upButton = &MakeButton(world, dialog, name + "UpButton",
                                  At({0.5f, 0.5f}, button, {upX, r.y}), "+", look::kButton, 48);
        (*r.upButton)->AddListener([p, up] { (p->*up)(); });
    }
    MakeLabel(world, dialog, "MuteHint", At({0.5f, 0.5f}, {width, 40}, {0, headerY - v::kHintRow}),
              std::string(v::kMuteHint), 28, look::kCaption);
    return panel;
}

}  // namespace scenes
