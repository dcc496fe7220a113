// Whole-file helpers: exact round trips, replacement without leftovers, and clear failures.
#include "engine/storage/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "tests/engine/storage/temp_dir.h"

namespace {

// Exercises the whole-file write and read helpers against real files in a temporary folder. Writes
// are read back and compared byte for byte, and this sorted listing of names then shows whether a
// stray file was left beside the target. The failure tests provoke a missing folder, a blocked
// rename and an unreadable or oversized source, and look for the path in the error text.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(WriteFileAtomic, ReplacesTheFileExactlyAndLeavesNoTempFile) {
    enginetest::TempDir dir;
    const std::string path = dir.File("export.txt");
    const std::string big(200000, 'x');
    // The explicit length 10 takes in the embedded NUL and the literal's own terminator: nine
    // written characters plus one. The order matters too, since going from 200000 bytes to "last"
    // would expose old bytes left behind the new content.
    const std::string contents[] = {"first", std::string("a\0b|%\"'\xff\n", 10), "", big, "last"};
    for (const std::string& c : contents) {
        std::string error;
        ASSERT_TRUE(engine::WriteFileAtomic(path, c, &error)) << error;
        const auto back = engine::ReadFile(path, &error);
        ASSERT_TRUE(back.has_value()) << error;
        EXPECT_EQ(*back, c);
    }
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"export.txt"});
}

TEST(WriteFileAtomic, MissingFolderFailsWithThePathAndNoFile) {
    enginetest::TempDir dir;
    const std::string path = dir.File("absent/export.txt");
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomic(path, "data", &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // The error pointer is optional, so the same failure must also work with null.
    EXPECT_FALSE(engine::WriteFileAtomic(path, "data", nullptr));
    EXPECT_TRUE(Entries(dir.path()).empty());
}

TEST(WriteFileAtomic, FailedRenameKeepsTheOldTargetAndCleansUp) {
    enginetest::TempDir dir;
    // A non-empty folder in the way: the temp file is written, the rename fails.
    const std::string path = dir.File("target");
    ASSERT_TRUE(std::filesystem::create_directories(path + "/inside"));
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomic(path, "data", &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // The listing has one name only if the temp file was removed after the failed rename.
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"target"});
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
}

TEST(ReadFile, RefusesWhatItCannotReadWhole) {
    enginetest::TempDir dir;
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("ten"), "0123456789", &error));
    struct Case {
        std::string path;
        std::size_t maxBytes;
        const char* reason;
    } cases[] = {
        {dir.File("missing"), engine::kMaxReadFileBytes, "No such file"},
        {dir.path(), engine::kMaxReadFileBytes, "not a regular file"},
        {dir.File("ten"), 9, "larger than 9 bytes"},
    };
    for (const Case& c : cases) {
        // Cleared so that text from the previous case cannot satisfy the checks below.
        error.clear();
        EXPECT_FALSE(engine::ReadFile(c.path, &error, c.maxBytes).has_value()) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(engine::ReadFile(c.path, nullptr, c.maxBytes).has_value());
    }
    // The limit is inclusive: the 10-byte file is refused at 9 and read whole at 10.
    EXPECT_EQ(engine::ReadFile(dir.File("ten"), &error, 10), "0123456789");
}
