// Save file: round trips, reopening, sharing with another copy, and malformed or missing files.
#include "engine/storage/save_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "tests/engine/storage/temp_dir.h"

// Drives the save file class through its integer save, load and key lookup calls, and compares
// what it reports with what is on disk. Some tests reopen the path with a new object or keep two
// objects on it at once, to show that the file, not one object's memory, holds the truth. Others
// write the text by hand or block the path, then use the log to confirm that problems were
// reported. The log is shared by the whole process, so these tests empty it before the messages
// they look for and turn quiet mode off again at the end.
TEST(SaveFile, SaveLoadRoundTripsAndSurvivesReopening) {
    enginetest::TempDir dir;
    const std::string path = dir.File("save.txt");
    // The key "a=b" contains the separator itself: a line such as a=b=7 split at its first equals
    // sign would give the key "a". INT_MAX and INT_MIN cover both ends of the value range.
    const std::pair<std::string, int> cases[] = {
        {"bitcoin", 1250}, {"zero", 0},       {"negative", -42}, {"max", INT_MAX}, {"min", INT_MIN},
        {"a=b", 7},        {"with space", 3}, {"pipe|%", 9},     {"\xc3\xa9", 11},
    };
    {
        engine::SaveFile save(path);
        EXPECT_FALSE(save.KeyExists("bitcoin"));
        EXPECT_EQ(save.Load("bitcoin"), 0);
        EXPECT_EQ(save.Load("bitcoin", 17), 17);
        EXPECT_FALSE(std::filesystem::exists(path));  // reading never creates the file
        for (const auto& [key, value] : cases) {
            ASSERT_TRUE(save.Save(key, value)) << key;
            EXPECT_TRUE(save.KeyExists(key)) << key;
            // The fallback 5 is not among the stored values, so a failed lookup cannot pass for a
            // hit.
            EXPECT_EQ(save.Load(key, 5), value) << key;
        }
        ASSERT_TRUE(save.Save("bitcoin", 99));  // overwrite
    }
    engine::SaveFile reopened(path);
    for (const auto& [key, value] : cases) {
        // "bitcoin" was saved as 1250 and then overwritten, so the table's value no longer applies
        // to it.
        const int expected = key == "bitcoin" ? 99 : value;
        EXPECT_EQ(reopened.Load(key, 5), expected) << key;
        EXPECT_TRUE(reopened.KeyExists(key)) << key;
    }
    EXPECT_FALSE(reopened.KeyExists("a"));  // the key "a=b" is not the key "a"
    // Only the save file and its lock are left in the folder: no temp files.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"save.txt", "save.txt.lock"}));
}

TEST(SaveFile, TwoCopiesOnOneFileKeepEachOthersKeys) {
    enginetest::TempDir dir;
    const std::string path = dir.File("save.txt");
    engine::SaveFile a(path), b(path);
    EXPECT_EQ(b.Load("first"), 0);  // b now holds a copy of the (missing) file
    ASSERT_TRUE(a.Save("first", 1));
    EXPECT_EQ(b.Load("first"), 1);  // and notices that it was replaced
    ASSERT_TRUE(b.Save("second", 2));
    EXPECT_EQ(a.Load("second"), 2);
    ASSERT_TRUE(a.Save("first", 10));  // a's save must not drop b's key
    // A third object has nothing loaded yet, so it shows what the file holds after both writers:
    // 10 from a and 2 from b.
    engine::SaveFile c(path);
    EXPECT_EQ(c.Load("first"), 10);
    EXPECT_EQ(c.Load("second"), 2);
}

// A value must be a plain decimal int with nothing around it: "12x", "+3", " 4" and "0x10" are
// refused, and 99999999999 is beyond INT_MAX. Comments, blank lines, a CRLF ending and a missing
// final line break are accepted, and the later of two equal keys wins.
TEST(SaveFile, MalformedLinesAreIgnoredLoggedAndDroppedOnSave) {
    enginetest::TempDir dir;
    const std::string path = dir.File("save.txt");
    ASSERT_TRUE(engine::WriteFileAtomic(path,
                                        "# comment\n"
                                        "good=5\r\n"
                                        "\n"
                                        "noequals\n"          // line 4
                                        "empty=\n"            // 5
                                        "=7\n"                // 6
                                        "trailing=12x\n"      // 7
                                        "huge=99999999999\n"  // 8
                                        "plus=+3\n"           // 9
                                        "spaced= 4\n"         // 10
                                        "hex=0x10\n"          // 11
                                        "dup=1\n"
                                        "dup=2\n"
                                        "last=-8",  // no final line break
                                        nullptr));
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    engine::SaveFile save(path);
    EXPECT_EQ(save.Load("good"), 5);
    EXPECT_EQ(save.Load("dup"), 2);
    EXPECT_EQ(save.Load("last"), -8);
    // The empty string stands for the line "=7", which has a value but no key.
    for (const char* bad : {"noequals", "empty", "", "trailing", "huge", "plus", "spaced", "hex"})
        EXPECT_FALSE(save.KeyExists(bad)) << bad;
    for (int line = 4; line <= 11; ++line)
        EXPECT_TRUE(engine::Log::Contains("line " + std::to_string(line) + " is malformed"))
            << line;
    EXPECT_FALSE(engine::Log::Contains("99999999999"));  // the value is not logged

    ASSERT_TRUE(save.Save("new", 1));
    // Cleared after the save, so the final check sees only what reading the rewritten file logs.
    // It finds nothing malformed because the save kept just the entries it could parse.
    engine::Log::ClearRecent();
    engine::SaveFile reread(path);
    EXPECT_EQ(reread.Load("good"), 5);
    EXPECT_EQ(reread.Load("new"), 1);
    EXPECT_FALSE(engine::Log::Contains("malformed"));
    engine::Log::SetQuiet(false);
}

TEST(SaveFile, InvalidKeysAndUnwritableFilesFailWithoutDamage) {
    enginetest::TempDir dir;
    const std::string path = dir.File("save.txt");
    engine::SaveFile save(path);
    ASSERT_TRUE(save.Save("kept", 3));
    // The exact bytes are kept, so that even a rewrite with the same entries in another form would
    // be noticed.
    const auto before = engine::ReadFile(path, nullptr);

    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    // These keys cannot survive a format with one entry per line: a line break would split the
    // entry, and a leading # would make it read back as a comment.
    for (const char* key : {"", "line\nbreak", "cr\rkey", "#comment"}) {
        EXPECT_FALSE(save.Save(key, 1)) << key;
        EXPECT_FALSE(save.KeyExists(key)) << key;
    }
    EXPECT_TRUE(engine::Log::Contains("line\nbreak"));
    EXPECT_EQ(engine::ReadFile(path, nullptr), before);
    EXPECT_EQ(save.Load("kept"), 3);

    // The parent folder does not exist, so saving fails, while loading still returns the caller's
    // fallback.
    engine::SaveFile nowhere(dir.File("missing/save.txt"));
    EXPECT_FALSE(nowhere.Save("bitcoin", 1));
    EXPECT_TRUE(engine::Log::Contains("bitcoin"));
    EXPECT_EQ(nowhere.Load("bitcoin", 4), 4);

    // A save file that exists but cannot be read is never replaced by a near-empty one.
    const std::string folder = dir.File("folder.txt");
    // A folder at the save path is a simple way to get something that exists but cannot be read as
    // a file.
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    engine::SaveFile unreadable(folder);
    EXPECT_FALSE(unreadable.Save("bitcoin", 1));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    engine::Log::SetQuiet(false);
}
