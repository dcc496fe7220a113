// The log's lock-free tail: what a crash report copies.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace {

// The buffer starts at full capacity because the copy writes into raw memory; its return value is
// the byte count, which trims the rest.
std::string Tail(int lines, size_t capacity = 64 * 256) {
    std::string out(capacity, '\0');
    out.resize(engine::Log::CopyLastLinesUnlocked(lines, out.data(), out.size()));
    return out;
}

TEST(LogTailTest, KeepsTheLastLinesInOrderOneTextLineEach) {
    engine::Log::SetQuiet(true);
    for (int i = 0; i < 100; ++i) engine::Log::Info("line " + std::to_string(i));
    // A newline inside a message comes out as a space, so one message stays one line of the tail.
    engine::Log::Warning("two\nparts");

    const std::string tail = Tail(3);
    EXPECT_EQ(tail, "[info] line 98\n[info] line 99\n[warn] two parts\n");

    std::string fifty;
    for (int i = 51; i < 100; ++i) fifty += "[info] line " + std::to_string(i) + "\n";
    EXPECT_EQ(Tail(50), fifty + "[warn] two parts\n");
    engine::Log::SetQuiet(false);
}

TEST(LogTailTest, ALongLineIsCutAndTheBufferNeverOverflows) {
    engine::Log::SetQuiet(true);
    engine::Log::Error(std::string(1000, 'x'));
    const std::string tail = Tail(1);
    ASSERT_FALSE(tail.empty());
    EXPECT_LT(tail.size(), 300u);
    EXPECT_EQ(tail.rfind("[error] xxx", 0), 0u);
    EXPECT_EQ(tail.back(), '\n');

    engine::Log::Info("short");
    // Too small for both: the newest whole lines that fit.
    EXPECT_EQ(Tail(2, 100), "[info] short\n");
    // Five bytes cannot hold the 13 of "[info] short\n", and a line is dropped whole rather than
    // cut to fit.
    EXPECT_EQ(Tail(2, 5), "");
    engine::Log::SetQuiet(false);
}

}  // namespace
