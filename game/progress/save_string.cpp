// The save string: writer, validating reader, stamp. Pure: the server links it too.
#include "game/progress/save_string.h"

#include <time.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/float_text.h"
#include "engine/core/log.h"

namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();
// One tick is 100 ns, which is why SaveStampFromUnix divides its nanoseconds by 100.
constexpr uint64_t kTicksPerSecond = 10'000'000;
// 1970-01-01 00:00 in ticks since 0001-01-01 00:00.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Replaces the system clock in SaveStampNow while set; null means the system clock. Shared by the
// whole process and not guarded by a lock.
SaveClock saveClock = nullptr;

// The six white-space characters of the C locale, tested by value so that the result does not
// change with the process's locale, as isspace's can.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Fills the first `want` pieces of `text` split on `sep`; returns how many pieces there are.
size_t Split(std::string_view text, char sep, std::string_view* out, size_t want) {
    // Empty pieces count too: "a%%b" split on '%' gives three, and an empty text gives one empty
    // piece.
    size_t count = 0;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(sep, begin);
        const std::string_view piece = text.substr(
            begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        // Pieces past `want` are counted but not stored. ParseSaveString tests only for too few,
        // so surplus sections or values at the end are ignored.
        if (count < want) out[count] = piece;
        ++count;
        if (end == std::string_view::npos) return count;
        begin = end + 1;
    }
}

// Empty, NotANumber and OutOfRange all reject the value; they are kept apart so that Describe can
// word the reason.
enum class NumberError { None, Empty, NotANumber, OutOfRange };

// Decimal digits with an optional sign, nothing else; within [lo, hi].
NumberError ParseInt(std::string_view text, int64_t lo, int64_t hi, int32_t& out) {
    const std::string_view s = Trim(text);
    if (s.empty()) return NumberError::Empty;
    size_t i = 0;
    const bool negative = s[0] == '-';
    if (s[0] == '+' || s[0] == '-') ++i;
    // A sign on its own is not a number.
    if (i == s.size()) return NumberError::NotANumber;
    int64_t value = 0;
    bool tooLarge = false;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return NumberError::NotANumber;
        if (!tooLarge) value = value * 10 + (s[i] - '0');
        // Once the value passes 2^40 it stops growing, so a digit string of any length cannot
        // overflow 64 bits. The scan goes on so that a stray letter after many digits is still
        // reported as NotANumber rather than OutOfRange.
        if (value > (int64_t(1) << 40)) tooLarge = true;  // far past any int32; keep scanning
    }
    if (tooLarge) return NumberError::OutOfRange;
    if (negative) value = -value;
    if (value < lo || value > hi) return NumberError::OutOfRange;
    // Written on success only. The cast keeps the value because the callers' lo and hi lie within
    // the int32 range.
    out = int32_t(value);
    return NumberError::None;
}

// [sign] digits [("." | ",") digits] [("e" | "E") [sign] digits], at least one mantissa digit;
// finite in single precision (values too small for a float read as 0).
NumberError ParseFloat(std::string_view text, float& out) {
    const std::string_view s = Trim(text);
    if (s.empty()) return NumberError::Empty;
    // The text rebuilt for FloatFromGeneral: a leading '+' is dropped, a ',' becomes '.', and an
    // 'E' becomes 'e'.
    std::string normal;
    normal.reserve(s.size());
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') {
        if (s[i] == '-') normal.push_back('-');
        ++i;
    }
    // Positions count mantissa digits and skip the point. They serve the magnitude estimate below:
    // "0.0012e3" has beforePoint 1, firstNonZero 3 and exponent 3, so magnitude 1 - 3 + 3 = 1,
    // which fits 1.2 = 0.12 x 10^1.
    int64_t digits = 0, beforePoint = 0, firstNonZero = -1;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c)) {
            if (c != '0' && firstNonZero < 0) firstNonZero = digits;
            ++digits;
            if (!point) ++beforePoint;
            normal.push_back(c);
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
            normal.push_back('.');
        } else {
            break;
        }
    }
    // Catches a lone sign, a lone point and "e5", which have no mantissa digit.
    if (digits == 0) return NumberError::NotANumber;
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        normal.push_back('e');
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            normal.push_back(s[i]);
            ++i;
        }
        const size_t start = i;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            normal.push_back(s[i]);
            // The cap keeps a very long exponent from overflowing; `normal` still receives all its
            // digits.
            exponent = std::min<int64_t>(exponent * 10 + (s[i] - '0'), 1'000'000'000);
        }
        if (i == start) return NumberError::NotANumber;
        if (negativeExponent) exponent = -exponent;
    }
    // Whatever is left over rejects the text, such as the second point in "1.2.3".
    if (i != s.size()) return NumberError::NotANumber;

    float value = 0;
    const char* end = normal.data() + normal.size();
    const auto [ptr, ec] = engine::FloatFromGeneral(normal.data(), end, value);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a float: the value is about 0.d x 10^magnitude.
        const int64_t magnitude = beforePoint - firstNonZero + exponent;
        // A range error does not say which end was passed; the sign of the magnitude does. "1e39"
        // gives 1 - 0 + 39 = 40 and is refused, while "1e-50" gives 1 - 0 - 50 = -49 and reads as
        // 0.
        if (magnitude > 0) return NumberError::OutOfRange;
        value = 0;
    } else if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return NumberError::NotANumber;
    }
    // The comparison also matches -0, so "-1e-50" comes out as plain 0 and passes readTime's test
    // for negative times.
    out = value == 0 ? 0.0f : value;  // never -0
    return NumberError::None;
}

// A value as it may appear in a log line: short, printable.
std::string Shown(std::string_view value) {
    const std::string_view s = Trim(value);
    std::string out = "\"";
    // Control characters become '?', so a line break inside a value cannot split the log line.
    for (size_t i = 0; i < s.size() && i < 24; ++i) out.push_back(s[i] < ' ' ? '?' : s[i]);
    if (s.size() > 24) out += "...";
    out += "\"";
    return out;
}

std::string Where(int section, int position) {
    return "section " + std::to_string(section) + ", position " + std::to_string(position);
}

// `range` is text the caller writes by hand beside the real limits; change both together or the
// message will state the wrong range.
std::string Describe(NumberError e, std::string_view value, const char* range) {
    switch (e) {
        case NumberError::Empty:
            return "the value is empty";
        case NumberError::NotANumber:
            return Shown(value) + " is not a number";
        case NumberError::OutOfRange:
            return Shown(value) + " is outside " + range;
        case NumberError::None:
            break;
    }
    return "";
}

// 24 characters hold any 64-bit integer (at most 20 with the sign), so to_chars cannot run out of
// room.
void AppendInt(std::string& out, int64_t v) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// "%.7G" in the C locale: 12345678 -> "1.234568E+07"; never "-0", "nan" or "inf".
void AppendFloat(std::string& out, float v) {
    if (std::isnan(v) || v == 0) {
        out.push_back('0');
        return;
    }
    // Infinities become the largest float. At seven digits that is 3.402823E+38, just below the
    // true maximum, so it reads back without a range error.
    v = std::clamp(v, -kFloatMax, kFloatMax);
    char buf[32];
    char* end = engine::FloatToGeneral(buf, buf + sizeof buf, v, 7);
    for (char* c = buf; c != end; ++c)
        if (*c == 'e') *c = 'E';
    out.append(buf, end);
}

// A time the reader accepts: finite and not negative.
float SavedTime(float t) {
    // NaN fails the comparison and so becomes 0, as negative times do; infinity becomes the
    // largest float.
    return t > 0 ? std::min(t, kFloatMax) : 0.0f;
}

}  // namespace

// Brings a record within the limits ParseSaveString enforces, so that what FormatSaveString writes
// can be read back; a limit changed in one place must change in the other. Currencies are left
// alone because the reader takes the full 32-bit range for them, negatives included. Returns how
// many fields changed.
int ClampToSaveRanges(SaveRecord& r) {
    int changed = 0;
    auto clampInt = [&](int32_t& v, int32_t lo, int32_t hi) {
        const int32_t c = std::clamp(v, lo, hi);
        changed += c != v;
        v = c;
    };
    auto clampTime = [&](float& t) {
        const float c = SavedTime(t);
        // A NaN differs from its replacement 0 and is counted; -0 equals 0 and is not.
        changed += c != t;
        t = c;
    };
    clampTime(r.totalPlaytime);
    clampInt(r.highestWaveCompleted, 0, kMaxSavedWave);
    clampInt(r.startingLevel, 0, kMaxSavedWave);
    for (int32_t& v : r.towerStats) clampInt(v, 0, kMaxSavedStatLevel);
    for (int32_t& v : r.loots) clampInt(v, 0, std::numeric_limits<int32_t>::max());
    for (float& t : r.researchTime) clampTime(t);
    for (float& t : r.abilities) clampTime(t);
    return changed;
}

// Clamps a copy, so the caller's record stays as it is. Section 0 is stamp%play time%highest
// wave%starting level; the five lists follow, each led by '|'. ParseSaveString reads by position,
// so the order here and there must stay the same.
std::string FormatSaveString(const SaveRecord& record) {
    SaveRecord r = record;
    ClampToSaveRanges(r);
    std::string out;
    out.reserve(256);
    char buf[24];
    // ReadSaveStamp can return values above the int64_t maximum, which AppendInt's parameter could
    // not hold, so the stamp goes to to_chars directly.
    out.append(buf, std::to_chars(buf, buf + sizeof buf, r.stamp).ptr);
    out.push_back('%');
    AppendFloat(out, r.totalPlaytime);
    out.push_back('%');
    AppendInt(out, r.highestWaveCompleted);
    out.push_back('%');
    AppendInt(out, r.startingLevel);
    auto section = [&out](const auto& values, auto append) {
        out.push_back('|');
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) out.push_back('%');
            append(values[i]);
        }
    };
    std::array<int32_t, kStatCount> stats{};
    // Position i in the text holds the stat kSaveStatOrder[i], not the stat with index i. The
    // reader applies the same table the other way round; reordering it would assign the levels in
    // existing saves to other stats.
    for (int i = 0; i < kStatCount; ++i) stats[i] = r.towerStats[Index(kSaveStatOrder[i])];
    const auto appendInt = [&out](int32_t v) { AppendInt(out, v); };
    const auto appendFloat = [&out](float v) { AppendFloat(out, v); };
    section(stats, appendInt);
    section(r.currencies, appendInt);
    section(r.loots, appendInt);
    section(r.researchTime, appendFloat);
    section(r.abilities, appendFloat);
    return out;
}

// Checks the shape first (ASCII, sections, values per section), then reads the values in text
// order and stops at the first bad one. `error` may be null and is set only on failure.
bool ParseSaveString(std::string_view text, SaveRecord& out, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    for (size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return fail("byte " + std::to_string(i) + " is not ASCII");

    // These views, and those in `values`, point into `text`; nothing is copied.
    std::array<std::string_view, kSaveSectionCount> sections;
    const size_t sectionCount = Split(text, '|', sections.data(), sections.size());
    if (sectionCount < sections.size())
        return fail(std::to_string(sectionCount) + " sections, " +
                    std::to_string(kSaveSectionCount) + " needed");

    std::array<std::array<std::string_view, kMaxSaveSectionSize>, kSaveSectionCount> values;
    for (int s = 0; s < kSaveSectionCount; ++s) {
        const size_t n = Split(sections[s], '%', values[s].data(), values[s].size());
        if (n < size_t(kSaveSectionSizes[s]))
            return fail("section " + std::to_string(s) + " has " + std::to_string(n) + " values, " +
                        std::to_string(kSaveSectionSizes[s]) + " needed");
    }

    // Values are read into a local record, so a failure halfway leaves `out` as it was.
    SaveRecord r;
    std::string why;
    auto readInt = [&](int s, int p, int64_t lo, int64_t hi, const char* range, int32_t& to) {
        const NumberError e = ParseInt(values[s][p], lo, hi, to);
        if (e != NumberError::None) why = Where(s, p) + ": " + Describe(e, values[s][p], range);
        return e == NumberError::None;
    };
    auto readTime = [&](int s, int p, float& to) {
        NumberError e = ParseFloat(values[s][p], to);
        if (e == NumberError::None && to < 0) e = NumberError::OutOfRange;
        if (e != NumberError::None)
            why = Where(s, p) + ": " + Describe(e, values[s][p], "0..3.402823E+38 seconds");
        return e == NumberError::None;
    };
    constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

    // An unreadable stamp becomes 0 and does not reject the save, unlike the other values.
    r.stamp = ReadSaveStamp(values[0][0]);
    if (!readTime(0, 1, r.totalPlaytime) ||
        !readInt(0, 2, 0, kMaxSavedWave, "0..100000", r.highestWaveCompleted) ||
        !readInt(0, 3, 0, kMaxSavedWave, "0..100000", r.startingLevel))
        return fail(why);
    for (int p = 0; p < kStatCount; ++p)
        if (!readInt(1, p, 0, kMaxSavedStatLevel, "0..200", r.towerStats[Index(kSaveStatOrder[p])]))
            return fail(why);
    for (int p = 0; p < kCurrencyCount; ++p)
        if (!readInt(2, p, kIntMin, kIntMax, "the 32-bit range", r.currencies[p])) return fail(why);
    for (int p = 0; p < kLootCount; ++p)
        if (!readInt(3, p, 0, kIntMax, "0..2147483647", r.loots[p])) return fail(why);
    for (int p = 0; p < kResearchCount; ++p)
        if (!readTime(4, p, r.researchTime[p])) return fail(why);
    for (int p = 0; p < kAbilityCount; ++p)
        if (!readTime(5, p, r.abilities[p])) return fail(why);
    out = r;
    return true;
}

// Reads up to the first '%', without checking the rest of the save. "123%4" gives 123; empty text,
// "12x" and a number too large for 64 bits give 0.
uint64_t ReadSaveStamp(std::string_view text) {
    const std::string_view s = Trim(text.substr(0, text.find('%')));
    if (s.empty()) return 0;
    uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars takes no "+" and, for unsigned, no "-": a sign is not a number here.
    return ec == std::errc() && ptr == s.data() + s.size() ? value : 0;
}

// Keeps the separators and puts 0 for each value, with the given stamp in front: "17%3.5|4%9" and
// stamp 42 give "42%0|0%0". The section and value counts are therefore those of the input.
std::string EmptySaveStringOfShape(std::string_view saveString, uint64_t stamp) {
    std::string out = std::to_string(stamp);
    for (const char c : saveString) {
        if (c != '%' && c != '|') continue;
        out.push_back(c);
        out.push_back('0');
    }
    return out;
}

// Validity comes before age: a valid local save wins over a damaged cloud save with a later stamp.
// When both are valid the later stamp wins, and equal stamps go to the cloud.
SaveChoice ChooseSave(std::string_view local, std::string_view cloud) {
    SaveRecord scratch;
    const bool localValid = !local.empty() && ParseSaveString(local, scratch);
    const bool cloudValid = !cloud.empty() && ParseSaveString(cloud, scratch);
    if (localValid && cloudValid)
        return ReadSaveStamp(local) > ReadSaveStamp(cloud) ? SaveChoice::Local : SaveChoice::Cloud;
    if (localValid) return SaveChoice::Local;
    if (cloudValid) return SaveChoice::Cloud;
    return SaveChoice::NewGame;
}

// The longer play time wins whatever the stamps say: local with 3600 s and stamp 10 beats cloud
// with 3500 s and stamp 99. Stamps decide only between equal play times, and a tie there goes to
// the cloud.
SaveChoice ChooseSaveByPlayTime(std::string_view local, std::string_view cloud) {
    SaveRecord l, c;
    const bool localValid = !local.empty() && ParseSaveString(local, l);
    const bool cloudValid = !cloud.empty() && ParseSaveString(cloud, c);
    if (localValid && cloudValid) {
        if (l.totalPlaytime != c.totalPlaytime)
            return l.totalPlaytime > c.totalPlaytime ? SaveChoice::Local : SaveChoice::Cloud;
        return ReadSaveStamp(local) > ReadSaveStamp(cloud) ? SaveChoice::Local : SaveChoice::Cloud;
    }
    if (localValid) return SaveChoice::Local;
    if (cloudValid) return SaveChoice::Cloud;
    return SaveChoice::NewGame;
}

// ---- the stamp ----

uint64_t SaveStampFromUnix(int64_t seconds, int64_t nanoseconds) {
    // Far outside any clock's range; keeps the arithmetic below in 64 bits.
    seconds = std::clamp<int64_t>(seconds, -62'135'596'800, 800'000'000'000);
    const time_t t = time_t(seconds);
    tm local{};
    // The stamp is local wall time: the zone's offset, daylight saving included, is added to the
    // UTC seconds. If the conversion fails the offset is 0 and the stamp is in UTC.
    const int64_t offset = localtime_r(&t, &local) ? int64_t(local.tm_gmtoff) : 0;
    const int64_t ticks =
        kUnixEpochTicks + (seconds + offset) * int64_t(kTicksPerSecond) + nanoseconds / 100;
    // The lowest clamped second lands exactly on tick 0, so a zone behind UTC would take it below
    // zero and wrap in the unsigned result.
    return ticks < 0 ? 0 : uint64_t(ticks);
}

// A replacement clock's value is returned as it is, with no zone offset added.
uint64_t SaveStampNow() {
    if (saveClock) return saveClock();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return SaveStampFromUnix(now.tv_sec, now.tv_nsec);
}

// Null brings the system clock back.
void SetSaveClock(SaveClock clock) {
    saveClock = clock;
}

// Applies no zone, as the stamp already holds local time, and drops the fraction of a second. The
// backup names take the first eight digits of this text as the date and the rest as the time, so
// the order and width of the fields matter there.
std::string SaveStampText(uint64_t stamp) {
    const uint64_t seconds = stamp / kTicksPerSecond;
    const uint64_t ofDay = seconds % 86400;
    // Days since 1970-01-01 to a civil date (proleptic Gregorian), after H. Hinnant.
    int64_t z = int64_t(seconds / 86400) - 719'162 + 719'468;
    // z counts days from 0000-03-01. An era is 400 years, or 146,097 days, after which the
    // calendar repeats. With years starting in March, the leap day falls at a year's end and does
    // not shift the months before it.
    const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const int64_t doe = z - era * 146'097;
    // Takes out the leap days so that the division by 365 gives the year within the era, 0 to 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0; five months from there take 153 days. For 1970-01-01, z is
    // 719,468, era 4, doe 135,080, yoe 369 and doy 306, so mp is 10, day 1 and month 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March year that began before them, hence the added 1: 369
    // + 1600 + 1 = 1970.
    const int64_t year = yoe + era * 400 + (month <= 2);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02llu:%02llu:%02llu", (long long)year,
                  (long long)month, (long long)day, (unsigned long long)(ofDay / 3600),
                  (unsigned long long)(ofDay / 60 % 60), (unsigned long long)(ofDay % 60));
    return buf;
}
