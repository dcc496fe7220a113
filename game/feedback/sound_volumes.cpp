// SoundVolumes: read once at start, written on every change, applied as channel gains.
#include "game/feedback/sound_volumes.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"

namespace {

std::string_view KeyOf(VolumeKind kind) {
    return kind == VolumeKind::Music ? SoundVolumes::MUSIC_KEY : SoundVolumes::EFFECTS_KEY;
}

}  // namespace

int SoundVolumes::FromStore(const engine::StoreRead& read, std::string_view key) {
    using engine::StoreStatus;
    if (read.status == StoreStatus::Absent) return FULL;
    if (read.status != StoreStatus::Ok) {
        engine::Log::Warning("sound: cannot read " + std::string(key) + " (" + read.reason +
                             "); it plays at " + std::to_string(FULL) + " %");
        return FULL;
    }
    const std::string& text = read.value;
    int value = -1;
    // from_chars accepts no leading space or plus sign and stops at the first character that is no
    // digit, so the end must be checked too: "70" passes, while "70%" stops early and is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = error == std::errc() && end == text.data() + text.size();
    // The multiple-of-STEP test keeps volumes on the grid that Change moves along: "75" parses,
    // but 75 % 10 is 5, so it reads as FULL. Zero is a valid stored volume.
    if (!whole || value < 0 || value > FULL || value % STEP != 0) {
        engine::Log::Warning("sound: stored " + std::string(key) + " '" +
                             engine::Log::Printable(text) + "' is not a volume; it plays at " +
                             std::to_string(FULL) + " %");
        return FULL;
    }
    return value;
}

void SoundVolumes::Start() {
    Instance = this;
    // With no preference store both volumes keep their initial FULL, and Apply still hands them to
    // the channels.
    if (const auto* prefs = world().Get<engine::PreferenceStore>()) {
        music_ = FromStore(prefs->Read(MUSIC_KEY), MUSIC_KEY);
        effects_ = FromStore(prefs->Read(EFFECTS_KEY), EFFECTS_KEY);
    }
    Apply();
}

void SoundVolumes::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool SoundVolumes::Change(VolumeKind kind, int steps) {
    int& value = kind == VolumeKind::Music ? music_ : effects_;
    // From 90, three steps up give 120, clamped to 100. At 0, one step down clamps back to 0,
    // which equals the old value, so nothing is applied or stored.
    const int next = std::clamp(value + steps * STEP, 0, FULL);
    if (next == value) return false;
    value = next;
    // Applied before the write, so the change is heard even when there is no store or the write
    // fails.
    Apply();
    if (auto* prefs = world().Get<engine::PreferenceStore>())
        prefs->SetString(KeyOf(kind), std::to_string(value));  // a failed write logs itself
    return true;
}

void SoundVolumes::Apply() const {
    auto* audio = world().Get<engine::AudioSystem>();
    if (!audio) return;
    // 70 % becomes a gain of 0.7. The casts matter: integer division would turn every volume below
    // 100 into 0.
    audio->SetChannelGain(engine::AudioChannel::Music, float(music_) / float(FULL));
    audio->SetChannelGain(engine::AudioChannel::Effects, float(effects_) / float(FULL));
}
