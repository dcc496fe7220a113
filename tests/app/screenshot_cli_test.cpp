// The screenshot mode from the command line: the picture has the asked size after the asked
// steps, and a bad size is refused by name before anything runs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/ci_skip.h"

namespace {

namespace fs = std::filesystem;

// Runs the built binary through the shell with a --screenshot line and judges it from outside: by
// exit status, by printed text and by the size of the PNG it leaves. Each test has its own folder,
// made before it and removed after, which also holds the data folder of the runs meant to succeed.
// Those runs look for a missing offscreen context before they assert success.
struct Launched {
    int status;
    std::string output;
};

// Standard error joins the pipe, so refusals land in output as well. The shell splits args at
// blanks; status stays -1 if the pipe cannot be opened or the shell does not exit normally.
Launched Launch(const std::string& args) {
    const std::string command = std::string(FD_BINARY) + " " + args + " 2>&1";
    Launched r{-1, {}};
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int w = pclose(p);
    r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    return r;
}

// Width and height from a PNG's header, or 0 x 0.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    // A missing file or one under 24 bytes ends here. A PNG opens with an 8-byte signature, then
    // the IHDR chunk's length and type, which puts width at byte 16 and height at 20.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
    // Big-endian: bytes 0, 0, 1, 64 give 256 + 64 = 320. Widening before the shift keeps a high
    // first byte from overflowing int.
    const auto be = [&](int at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 |
               uint32_t(h[at + 3]);
    };
    return {be(16), be(20)};
}

class ScreenshotCli : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() /
                   ("fd-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ScreenshotCli, TakesTheAskedSizeAfterTheAskedSteps) {
    const fs::path png = dir / "m.png";
    const Launched r =
        Launch("--screenshot " + png.string() + " --scene Game --size 320x200 --steps 5" +
               " --start-wave 3 --data-dir " + (dir / "data").string());
    // Must come before the status assertion, or a machine that cannot render would count as a
    // failure.
    if (r.status == 1 && r.output.find("cannot render offscreen") != std::string::npos)
        FD_SKIP_OR_FAIL_UNDER_CI() << "no offscreen context here";
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(PngSize(png), std::make_pair(320u, 200u));
}

// A device scale pictures the logical size as the device draws it: three times as large.
TEST_F(ScreenshotCli, ADeviceScaleDrawsTheLogicalSizeThatManyTimesAsLarge) {
    const fs::path png = dir / "phone.png";
    const Launched r = Launch("--screenshot " + png.string() +
                              " --scene Menu --size 130x100 --scale 3 --steps 5 --data-dir " +
                              (dir / "data").string());
    if (r.status == 1 && r.output.find("cannot render offscreen") != std::string::npos)
        GTEST_SKIP() << "no offscreen context here";
    ASSERT_EQ(r.status, 0) << r.output;
    // 130 x 3 by 100 x 3.
    EXPECT_EQ(PngSize(png), std::make_pair(390u, 300u));
}

TEST_F(ScreenshotCli, ABadSizeOrStepCountIsRefusedByName) {
    for (const char* bad : {"--size 320", "--size 0x200", "--size 99999x10", "--size axb",
                            "--steps -1", "--steps many", "--scale 0", "--scale 5", "--scale x"}) {
        const Launched r =
            Launch(std::string("--screenshot ") + (dir / "x.png").string() + " " + bad);
        // Status 2 marks a refused command line, apart from the 1 of a failed render.
        EXPECT_EQ(r.status, 2) << bad << "\n" << r.output;
        // The text up to the first blank is the option's name: '--size 0x200' looks for '--size'.
        EXPECT_NE(r.output.find(std::string(bad).substr(0, std::string(bad).find(' '))),
                  std::string::npos)
            << bad;
        EXPECT_FALSE(fs::exists(dir / "x.png")) << bad;
    }
}

}  // namespace
