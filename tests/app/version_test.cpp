// The version comes from git describe: the tag's version on the tag, "+N.gHASH" after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "app/version.h"
#include "tests/app/run_shell.h"

namespace {

namespace fs = std::filesystem;

class DescribeVersionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        repo_ = fs::temp_directory_path() / ("fd-version-" + std::to_string(getpid()));
        fs::remove_all(repo_);
        fs::create_directories(repo_);
        Git("init -q");
    }
    void TearDown() override { fs::remove_all(repo_); }

    void Git(const std::string& args) {
        const std::string command = "git -C '" + repo_.string() +
                                    "' -c user.name=t -c user.email=t@t -c commit.gpgsign=false " +
                                    args + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << args;
    }
    void Commit() { Git("commit -q --allow-empty -m c"); }

    // Runs the build's own script and returns the version it writes.
    std::string Described() {
        const fs::path out = repo_ / "version.cpp";
        const std::string command = "cmake -DSOURCE_DIR='" + repo_.string() +
                                    "' -DFALLBACK=9.9.9 -DOUT='" + out.string() + "' -P '" +
                                    FD_SOURCE_DIR "/cmake/describe_version.cmake'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::smatch m;
        const std::string text = testing_app::ReadWhole(out);
        return std::regex_search(text, m, std::regex("return \"([^\"]*)\"")) ? m[1].str() : "?";
    }

    fs::path repo_;
};

TEST_F(DescribeVersionTest, FollowsTheNewestReleaseTag) {
    EXPECT_EQ(Described(), "9.9.9");  // no commit at all
    Commit();
    Git("tag other-tag");
    EXPECT_EQ(Described(), "9.9.9");  // tags that are not versions do not count
    Git("tag v0.2.0");
    EXPECT_EQ(Described(), "0.2.0");
    Commit();
    Commit();
    const std::string between = Described();
    EXPECT_TRUE(std::regex_match(between, std::regex(R"(0\.2\.0\+2\.g[0-9a-f]{7,})"))) << between;
    Git("tag -a v0.3.0 -m release");
    EXPECT_EQ(Described(), "0.3.0");
}

TEST(VersionTest, VersionFlagPrintsTheBuildsVersion) {
    const fs::path scratch = fs::temp_directory_path() / ("fd-ver-" + std::to_string(getpid()));
    const auto run = testing_app::RunBinary("--version", scratch);
    fs::remove_all(scratch);
    EXPECT_TRUE(run.Exited(0));
    EXPECT_EQ(run.out, std::string("firewall-defence ") + app::Version() + "\n");
    // A Debian version: digits first, then only what Debian allows in an upstream version.
    EXPECT_TRUE(std::regex_match(std::string(app::Version()),
                                 std::regex(R"([0-9]+\.[0-9]+\.[0-9]+(\+[0-9]+\.g[0-9a-f]+)?)")))
        << app::Version();
}

}  // namespace
