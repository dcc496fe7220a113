// libFuzzer target of the small preference readers: the remembered window and the two sound
// volumes. Whatever the store holds (or fails to read), the window opens at a sane size, a
// volume is a step of 0..100 %, and the log shows the stored text escaped.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/window_memory.h"
#include "engine/storage/preference_store.h"
#include "fuzz/fuzz_log.h"
#include "game/feedback/sound_volumes.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "preferences_fuzz: %s\n", what);
    std::abort();
}

// Builds a read the way its status calls for: a value only with Ok, a reason only with Damaged,
// neither with Absent.
engine::StoreRead Read(FuzzedDataProvider& in) {
    engine::StoreRead read;
    // Ok is listed twice so that half of the choices lead to the parsers with a text.
    read.status = in.PickValueInArray({engine::StoreStatus::Ok, engine::StoreStatus::Ok,
                                       engine::StoreStatus::Absent, engine::StoreStatus::Damaged});
    if (read.status == engine::StoreStatus::Ok) {
        read.value = in.ConsumeRandomLengthString(64);
    } else if (read.status != engine::StoreStatus::Absent) {
        read.reason = "the disk is damaged";
    }
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartLog();
    FuzzedDataProvider in(data, size);
    // The reads consume the input one after another, so reordering them changes what existing
    // corpus files mean.
    const engine::StoreRead size_read = Read(in), mode_read = Read(in);
    const engine::StoreRead music = Read(in), effects = Read(in);

    const app::RememberedWindow remembered = app::ParseRememberedWindow(size_read, mode_read);
    // No size at all is a valid answer to a bad text; only a size that is given must have both
    // sides within 1..kLargestWindowSide.
    if (remembered.size &&
        (remembered.size->width < 1 || remembered.size->width > app::kLargestWindowSide ||
         remembered.size->height < 1 || remembered.size->height > app::kLargestWindowSide))
        Fail("a remembered size past the largest side");
    // Covers three cases: not given, given as false and given as true. The first bool decides
    // whether there is a value, the second is the value.
    std::optional<bool> commandLine;
    if (in.ConsumeBool()) commandLine = in.ConsumeBool();
    std::optional<app::WindowSize> display;
    // The display's sides are any int, zero and negative included, yet the window chosen must
    // still keep within both limits checked below.
    if (in.ConsumeBool())
        display = app::WindowSize{in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>()};
    const app::WindowPlacement placement = app::ChooseWindow(remembered, commandLine, display);
    if (placement.size.width < app::kMinimumWindow.width ||
        placement.size.height < app::kMinimumWindow.height)
        Fail("a window below the minimum");
    if (placement.size.width > app::kLargestWindowSide ||
        placement.size.height > app::kLargestWindowSide)
        Fail("a window past the largest side");

    for (const engine::StoreRead* read : {&music, &effects}) {
        const int v = SoundVolumes::FromStore(*read, SoundVolumes::MUSIC_KEY);
        // Holds for absent and damaged reads too, so whatever volume they fall back to must also
        // be a whole step within 0..FULL.
        if (v < 0 || v > SoundVolumes::FULL || v % SoundVolumes::STEP != 0)
            Fail("a volume that is no step");
    }
    fuzz::CheckLog("preferences_fuzz");
    return 0;
}
