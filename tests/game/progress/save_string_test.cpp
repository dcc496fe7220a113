// The save string on its own: layout, number forms, the validating reader, stamps and choice.
#include "game/progress/save_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// The smallest valid save: stamp 1 and zeros, in sections of 4, 8, 2, 9, 7 and 6 values. Tests
// change one value at a time, so a rejection can be traced to that value.
const std::string kZeros =
    "1%0%0%0|0%0%0%0%0%0%0%0|0%0|0%0%0%0%0%0%0%0%0|0%0%0%0%0%0%0|0%0%0%0%0%0";

// Keeps empty parts: n separators give n + 1 parts, and an empty text gives one empty part. JoinOn
// therefore restores the exact input.
std::vector<std::string> SplitOn(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep) {
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

std::string JoinOn(const std::vector<std::string>& parts, char sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(1, sep) : "") + parts[i];
    return out;
}

// The all-zero save with one value replaced.
std::string WithValue(int section, int position, const std::string& value) {
    // Section and position count from 0 and must exist. The value goes in unchecked, so it can be
    // malformed: WithValue(1, 3, "201") makes the second section "0%0%0%201%0%0%0%0".
    std::vector<std::string> sections = SplitOn(kZeros, '|');
    std::vector<std::string> values = SplitOn(sections[section], '%');
    values[position] = value;
    sections[section] = JoinOn(values, '%');
    return JoinOn(sections, '|');
}

// Cuts the value out of the raw text without the parser, so a mistake shared by writer and reader
// cannot hide in it.
std::string ValueOf(const std::string& save, int section, int position) {
    return SplitOn(SplitOn(save, '|')[section], '%')[position];
}

// An optional lets a test compare the outcome with a record directly: a rejected text equals no
// record.
std::optional<SaveRecord> Parse(const std::string& text) {
    SaveRecord r;
    if (!ParseSaveString(text, r)) return std::nullopt;
    return r;
}

// The stats are given in array order, which is not the order in the text: 12, 3, 40, 5 here is
// written as 12%5%3%40. The floats lie on both sides of the limits where the writer changes to an
// exponent, and the currencies include a negative number, which is legal there.
SaveRecord FullRecord() {
    SaveRecord r;
    r.stamp = 638396640000000000;
    r.totalPlaytime = 3600.5f;
    r.highestWaveCompleted = 57;
    r.startingLevel = 50;
    r.towerStats = {12, 3, 40, 5, 6, 7, 8, 9};
    r.currencies = {2000000000, -5};
    r.loots = {1, 2, 3, 4, 5, 6, 7, 8, INT_MAX};
    r.researchTime = {0, 0.25f, 100, 1234.5f, 0.0001f, 9999999, 5e-05f};
    r.abilities = {1, 0, 2.5f, 0, 1e+07f, 60};
    return r;
}

}  // namespace

TEST(SaveString, RoundTripsAFullRecord) {
    const SaveRecord r = FullRecord();
    const std::string text = FormatSaveString(r);
    EXPECT_EQ(
        text,
        "638396640000000000%3600.5%57%50|12%5%3%40%6%7%8%9|2000000000%-5|"
        "1%2%3%4%5%6%7%8%2147483647|0%0.25%100%1234.5%0.0001%9999999%5E-05|1%0%2.5%0%1E+07%60");
    // Exact equality holds because each float here needs no more than seven significant digits.
    EXPECT_EQ(Parse(text), r);
}

TEST(SaveString, FloatsKeepSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
        float readBack;
    };
    // Plain digits reach up to 9999999 and down to 0.0001; beyond that comes an exponent of at
    // least two digits. Digits past the seventh are lost: 12345678 is written as 1.234568E+07 and
    // comes back as 12345680.
    const Case cases[] = {
        {12345678.9f, "1.234568E+07", 12345680.0f},
        {12345678.0f, "1.234568E+07", 12345680.0f},
        {10000000.0f, "1E+07", 10000000.0f},
        {9999999.0f, "9999999", 9999999.0f},
        {0.0001f, "0.0001", 0.0001f},
        {0.00001f, "1E-05", 0.00001f},
        {1.0f / 3.0f, "0.3333333", 0.3333333f},
        {0.0f, "0", 0.0f},
        {-0.0f, "0", 0.0f},
    };
    for (const Case& c : cases) {
        SaveRecord r;
        r.totalPlaytime = c.value;
        const std::string text = FormatSaveString(r);
        EXPECT_EQ(ValueOf(text, 0, 1), c.text) << c.value;
        const auto back = Parse(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back->totalPlaytime, c.readBack) << c.text;
        // Negative zero compares equal to zero, so the check above cannot see a sign that
        // survived.
        EXPECT_FALSE(std::signbit(back->totalPlaytime));
    }
}

TEST(SaveString, FirewallIsTheSecondStatAndRangeTheThird) {
    const auto r = Parse(WithValue(1, 1, "11"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->towerStats[Index(Stat::Firewall)], 11);
    // Each stat holds its own place in the text, counted from 1, so a wrong mapping shows which
    // place was read.
    const auto order =
        Parse("1%0%0%0|1%2%3%4%5%6%7%8|0%0|0%0%0%0%0%0%0%0%0|0%0%0%0%0%0%0|0%0%0%0%0%0");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->towerStats[Index(Stat::Attack)], 1);
    EXPECT_EQ(order->towerStats[Index(Stat::Firewall)], 2);
    EXPECT_EQ(order->towerStats[Index(Stat::Range)], 3);
    EXPECT_EQ(order->towerStats[Index(Stat::Speed)], 4);
    EXPECT_EQ(order->towerStats[Index(Stat::Regen)], 5);
    EXPECT_EQ(order->towerStats[Index(Stat::Luck)], 8);
    // The writer must use the same order as the reader: position 2, counted from 0, is Range
    // again.
    EXPECT_EQ(ValueOf(FormatSaveString(*order), 1, 2), "3");
}

TEST(SaveString, ExtraSectionsAndValuesAreIgnored) {
    const std::string base = FormatSaveString(FullRecord());
    std::vector<std::string> sections = SplitOn(base, '|');
    // "junk" is not a number, so this passes only if surplus values are skipped without being
    // parsed.
    for (std::string& s : sections) s += "%77%junk";
    sections.push_back("more");
    sections.push_back("");
    EXPECT_EQ(Parse(JoinOn(sections, '|')), FullRecord());
}

// Values as other writers put them: other locales, padding, signs, exponents.
TEST(SaveString, ReadsNumbersInEveryAcceptedForm) {
    struct Case {
        int section, position;
        const char* text;
        double expected;
    };
    // A comma stands for the decimal point, so "1,234568E+07" is 12345680. Leading zeros do not
    // count towards overflow, which lets 28 of them stand before 12. The values 200, 100000 and
    // the two int limits are the last ones still accepted in their fields.
    const Case cases[] = {
        {4, 0, "1,5", 1.5},
        {4, 0, "1.5", 1.5},
        {4, 0, " \t2.5 \r\n", 2.5},
        {4, 0, "+3", 3},
        {4, 0, "1,234568E+07", 12345680},
        {4, 0, "1e3", 1000},
        {4, 0, ".5", 0.5},
        {4, 0, "5.", 5},
        {4, 0, "-0", 0},
        {4, 0, "1E-50", 0},  // too small for a float: zero
        {4, 0, "3.402823E+38", 3.402823e+38},
        {4, 0, "000000000000000000000000000012", 12},
        {0, 1, "7,25", 7.25},
        {0, 2, " 7 ", 7},
        {0, 2, "+7", 7},
        {0, 3, "100000", 100000},
        {1, 0, "200", 200},
        {1, 1, "007", 7},
        {2, 0, "-2147483648", INT_MIN},
        {2, 1, "2147483647", INT_MAX},
        {3, 8, "2147483647", INT_MAX},
    };
    for (const Case& c : cases) {
        const auto r = Parse(WithValue(c.section, c.position, c.text));
        ASSERT_TRUE(r) << c.text;
        // A double holds every 32-bit int and every float exactly, so one variable serves all the
        // fields.
        double got = 0;
        switch (c.section) {
            case 0:
                got = c.position == 1   ? r->totalPlaytime
                      : c.position == 2 ? r->highestWaveCompleted
                                        : r->startingLevel;
                break;
            case 1:
                // The position in the text has to go through kSaveStatOrder to find the stat:
                // position 1 is Firewall, not the second array element.
                got = r->towerStats[Index(kSaveStatOrder[c.position])];
                break;
            case 2:
                got = r->currencies[c.position];
                break;
            case 3:
                got = r->loots[c.position];
                break;
            case 4:
                got = r->researchTime[c.position];
                break;
        }
        const bool isFloat = c.section >= 4 || (c.section == 0 && c.position == 1);
        // The expected number is rounded to float first for float fields, since 3.402823e+38 as a
        // double differs from the float that was read. Ints must skip this step: INT_MAX would
        // turn into 2147483648.
        EXPECT_EQ(got, isFloat ? double(float(c.expected)) : c.expected) << c.text;
    }
}

TEST(SaveString, InvalidTextsAreRejectedWhole) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The six required sections are valid and the accent sits in a seventh that would otherwise be
    // ignored, so the whole text has to be checked for ASCII.
    const std::string nonAscii = WithValue(3, 0, "1") + "|\xC3\xA9";
    // Many cases lie one step past an accepted value: 201 for a stat, 100001 for the starting
    // wave, 2147483648 for an int. "1,234.5" fails because the comma already counts as the decimal
    // point, and 1E+39 is larger than a float can hold.
    const Case cases[] = {
        {"empty text", ""},
        {"five sections", kZeros.substr(0, kZeros.rfind('|'))},
        {"short section", "1%0%0%0|0%0%0%0%0%0%0%0|0%0|0%0%0%0%0%0%0%0|0%0%0%0%0%0%0|0%0%0%0%0%0"},
        {"short header", "1%0%0|0%0%0%0%0%0%0%0|0%0|0%0%0%0%0%0%0%0%0|0%0%0%0%0%0%0|0%0%0%0%0%0"},
        {"letter in an int", WithValue(2, 0, "12a")},
        {"letter in a float", WithValue(4, 2, "1.5x")},
        {"empty value", WithValue(3, 4, "")},
        {"blank value", WithValue(5, 0, "  ")},
        {"huge int", WithValue(2, 0, "99999999999")},
        {"int past 32 bits", WithValue(2, 1, "2147483648")},
        {"endless digits", WithValue(2, 1, std::string(400, '9'))},
        {"huge float", WithValue(0, 1, "1E+39")},
        {"huge exponent", WithValue(4, 0, "1E+99999999999999999999")},
        {"not ASCII", nonAscii},
        {"not ASCII in a value", WithValue(2, 0, "1\xA0")},
        {"hexadecimal int", WithValue(2, 0, "0x10")},
        {"hexadecimal float", WithValue(4, 0, "0x1p3")},
        {"NaN", WithValue(4, 0, "NaN")},
        {"infinity", WithValue(4, 0, "inf")},
        {"Infinity", WithValue(5, 0, "Infinity")},
        {"stat above 200", WithValue(1, 3, "201")},
        {"negative stat", WithValue(1, 0, "-1")},
        {"negative loot", WithValue(3, 2, "-1")},
        {"starting wave too high", WithValue(0, 3, "100001")},
        {"negative highest wave", WithValue(0, 2, "-3")},
        {"negative time", WithValue(4, 6, "-0.5")},
        {"negative play time", WithValue(0, 1, "-1")},
        {"two points", WithValue(4, 0, "1.2.3")},
        {"group separators", WithValue(4, 0, "1,234.5")},
        {"decimal in an int", WithValue(2, 0, "1.0")},
        {"lone sign", WithValue(2, 0, "-")},
        {"exponent without digits", WithValue(4, 0, "1E")},
        {"space inside", WithValue(2, 0, "1 2")},
        {"double sign", WithValue(2, 0, "+-1")},
    };
    for (const Case& c : cases) {
        // Starts from a full record, so a reader that filled in some fields before it found the
        // error would leave a visible difference.
        SaveRecord r = FullRecord();
        std::string why;
        EXPECT_FALSE(ParseSaveString(c.text, r, &why)) << c.name;
        EXPECT_EQ(r, FullRecord()) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(SaveString, RejectionNamesWhereAndWhy) {
    SaveRecord r;
    std::string why;
    ASSERT_FALSE(ParseSaveString(WithValue(1, 3, "201"), r, &why));
    // Sections and positions in the message count from 0, the same way as the arguments of
    // WithValue.
    EXPECT_EQ(why, "section 1, position 3: \"201\" is outside 0..200");
    ASSERT_FALSE(ParseSaveString(WithValue(3, 0, "abc"), r, &why));
    // The same string is passed twice, so the new reason must replace the old one and not be added
    // to it.
    EXPECT_EQ(why, "section 3, position 0: \"abc\" is not a number");
}

TEST(SaveString, WriterClampsWhatTheReaderWouldRefuse) {
    SaveRecord r = FullRecord();
    // Seven values go out of range here: two stats, one loot, the starting level, two research
    // times and one ability. NaN and negative times become 0, and infinity becomes the largest
    // float.
    r.towerStats[0] = 250;
    r.towerStats[1] = -4;
    r.loots[3] = -7;
    r.startingLevel = 2000000;
    r.researchTime[1] = std::numeric_limits<float>::quiet_NaN();
    r.researchTime[2] = -3;
    r.abilities[0] = std::numeric_limits<float>::infinity();
    const auto back = Parse(FormatSaveString(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->towerStats[0], 200);
    EXPECT_EQ(back->towerStats[1], 0);
    EXPECT_EQ(back->loots[3], 0);
    EXPECT_EQ(back->startingLevel, 100000);
    EXPECT_EQ(back->researchTime[1], 0);
    EXPECT_EQ(back->researchTime[2], 0);
    // Only nearly equal: seven digits give 3.402823E+38, about two float steps below the maximum.
    EXPECT_FLOAT_EQ(back->abilities[0], std::numeric_limits<float>::max());
    // Returns how many values it changed. That all seven are still found shows that formatting
    // clamped a copy and left r as it was.
    EXPECT_EQ(ClampToSaveRanges(r), 7);
}

TEST(SaveString, EmptySaveHasTheShapeOfASave) {
    // Takes the section and value counts from the given save and the stamp from the second
    // argument; none of the old values remain.
    EXPECT_EQ(EmptySaveStringOfShape(FormatSaveString(FullRecord()), 42),
              "42%0%0%0|0%0%0%0%0%0%0%0|0%0|0%0%0%0%0%0%0%0%0|0%0%0%0%0%0%0|0%0%0%0%0%0");
}

TEST(SaveStamp, IsThePartBeforeTheFirstPercent) {
    struct Case {
        const char* text;
        uint64_t stamp;
    };
    // The rest of the save is not validated here, and a text without "%" is read as a whole.
    // Blanks around the number are allowed but signs are not, unlike in other values. Anything
    // unreadable gives 0, as does 18446744073709551616, one more than 64 bits can hold.
    const Case cases[] = {
        {"638396640000000000%1%2", 638396640000000000},
        {" 42 %0", 42},
        {"42", 42},
        {"18446744073709551615%0", UINT64_MAX},
        {"", 0},
        {"%1%2", 0},
        {"abc%1", 0},
        {"+5%1", 0},
        {"-5%1", 0},
        {"18446744073709551616%0", 0},
        {"42|1%0", 0},
        {"4 2%0", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadSaveStamp(c.text), c.stamp) << c.text;
}

TEST(SaveStamp, CountsLocalTicksSinceYearOne) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = old ? old : "";
    struct Case {
        const char* tz;
        int64_t unixSeconds, nanos;
        uint64_t stamp;
    };
    // A tick is 100 ns, so 250 ns adds 2 ticks. 1970 begins at 621355968000000000, and 1704067200
    // seconds on top of it give 638396640000000000. POSIX zones count westwards: "XXX-2" is two
    // hours ahead of UTC and "XXX5" five hours behind.
    const Case cases[] = {
        {"UTC0", 1704067200, 0, 638396640000000000},
        {"UTC0", 1704067200, 250, 638396640000000002},
        {"UTC0", 0, 0, 621355968000000000},
        {"XXX-2", 1704067200, 0, 638396640000000000 + 2 * 3600 * 10000000ull},  // UTC+2
        {"XXX5", 1704067200, 0, 638396640000000000 - 5 * 3600 * 10000000ull},   // UTC-5
    };
    for (const Case& c : cases) {
        setenv("TZ", c.tz, 1);
        // The C library may keep the old zone until tzset reads TZ again.
        tzset();
        EXPECT_EQ(SaveStampFromUnix(c.unixSeconds, c.nanos), c.stamp) << c.tz;
    }
    // An unset TZ means the system's zone, while an empty one means UTC, so a variable that was
    // not there has to be removed and not set to "".
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(SaveStamp, TextIsTheCivilDateAndTime) {
    EXPECT_EQ(SaveStampText(638396640000000000), "2024-01-01 00:00:00");
    EXPECT_EQ(SaveStampText(0), "0001-01-01 00:00:00");
    // 2024-02-29 12:34:56.7: 59 days and a bit past New Year.
    const uint64_t leap = 638396640000000000 + (59ull * 86400 + 45296) * 10000000 + 7000000;
    // 45296 seconds are 12:34:56, and 59 days after New Year is 29 February in a leap year. The
    // extra 7000000 ticks, 0.7 s, are cut off and not rounded up.
    EXPECT_EQ(SaveStampText(leap), "2024-02-29 12:34:56");
}

TEST(SaveChoice, TakesTheNewestValidCopy) {
    // Begins with "%", so a number put in front makes a complete save, and the body alone has an
    // empty stamp.
    const std::string body = kZeros.substr(kZeros.find('%'));  // everything after the stamp
    // Its stamp is higher than all the others below, so a choice made by stamp alone, without
    // validating the text, would take it.
    const std::string invalid = "9999%x";
    struct Case {
        std::string local, cloud;
        SaveChoice expected;
    };
    // The higher stamp wins among valid copies, and equal stamps go to the cloud, even 0 against
    // 0. An unreadable stamp counts as 0 and loses to 15 on either side. A new game starts only
    // when both copies are empty or invalid.
    const Case cases[] = {
        {"20" + body, "10" + body, SaveChoice::Local},
        {"10" + body, "20" + body, SaveChoice::Cloud},
        {"15" + body, "15" + body, SaveChoice::Cloud},  // a tie goes to the cloud
        {"15" + body, "0" + body, SaveChoice::Local},
        {"0" + body, "15" + body, SaveChoice::Cloud},
        {"0" + body, "0" + body, SaveChoice::Cloud},
        {"15" + body, body, SaveChoice::Local},  // no number before the first "%": 0
        {"15" + body, "abc" + body, SaveChoice::Local},
        {body, "15" + body, SaveChoice::Cloud},
        {"15" + body, "", SaveChoice::Local},
        {"", "15" + body, SaveChoice::Cloud},
        {"", "", SaveChoice::NewGame},
        {invalid, "15" + body, SaveChoice::Cloud},  // the newest valid one
        {"15" + body, invalid, SaveChoice::Local},
        {invalid, invalid, SaveChoice::NewGame},
        {invalid, "", SaveChoice::NewGame},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSave(c.local, c.cloud), c.expected) << c.local << " / " << c.cloud;
}
