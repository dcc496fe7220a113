// The sound section of an options dialog, shared by the title's quality panel, the hub's and
// the mission's option dialogs: a "Sound" header, "Music" and "Effects" rows of - value +,
// and a line naming the mute key. Its texts and layout stand together here.
#pragma once

#include <string_view>

#include "engine/core/world.h"

class SoundPanel;

namespace sound_rows {

inline constexpr std::string_view kTitle = "Sound";
inline constexpr std::string_view kMusicLabel = "Music";
inline constexpr std::string_view kEffectsLabel = "Effects";
inline constexpr std::string_view kMuteHint = "M turns all sound off and on";
// Reference units below the header's centre: the rows, then the mute line's centre.
inline constexpr float kMusicRow = 85;
inline constexpr float kEffectsRow = 185;
inline constexpr float kHintRow = 253;

}  // namespace sound_rows

namespace scenes {

// Wide: a dialog of the full layout. Touch: a dialog of a touch layout (TouchScreen units),
// narrower, with buttons a finger can press.
enum class SoundRowsFit { Wide, Touch };

// Built under `dialog` after its other widgets (so a dialog's first label stays its own),
// the header's centre `headerY` reference units above the dialog's centre.
SoundPanel& BuildSoundRows(engine::World& world, engine::GameObject& dialog, float headerY,
                           SoundRowsFit fit = SoundRowsFit::Wide);

}  // namespace scenes
