// The version comes from the branch itself: the CMakeLists version, "+gitN.HASH" N commits after
// the commit that set it; no tag is needed, and a shallow clone says why it cannot count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    void SetVersion(const std::string& version) {
        std::ofstream(repo_ / "CMakeLists.txt")
            << "cmake_minimum_required(VERSION 3.25)\nproject(x VERSION " << version
            << " LANGUAGES CXX)\n";
        Git("add CMakeLists.txt");
        Git("commit -q -m version");
    }

    // Runs the build's own script on `source` and returns the version it writes.
    std::string Described(const fs::path& source, const std::string& fallback,
                          std::string* warnings = nullptr) {
        const fs::path out = repo_ / "version.cpp";
        const fs::path err = repo_ / "stderr.txt";
        const std::string command = "cmake -DSOURCE_DIR='" + source.string() +
                                    "' -DFALLBACK=" + fallback + " -DOUT='" + out.string() +
                                    "' -P '" + FD_SOURCE_DIR "/cmake/describe_version.cmake' 2>'" +
                                    err.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        if (warnings != nullptr) *warnings = testing_app::ReadWhole(err);
        std::smatch m;
        const std::string text = testing_app::ReadWhole(out);
        return std::regex_search(text, m, std::regex("return \"([^\"]*)\"")) ? m[1].str() : "?";
    }

    fs::path repo_;
};

TEST_F(DescribeVersionTest, CountsCommitsSinceTheVersionLineWithNoTag) {
    EXPECT_EQ(Described(repo_, "9.9.9"), "9.9.9");  // no commit at all
    SetVersion("0.2.0");
    EXPECT_EQ(Described(repo_, "0.2.0"), "0.2.0");  // the commit that set the version
    Commit();
    Commit();
    Git("tag v7.0.0");  // tags play no part
    const std::string after = Described(repo_, "0.2.0");
    EXPECT_TRUE(std::regex_match(after, std::regex(R"(0\.2\.0\+git2\.[0-9a-f]{7})"))) << after;
    Commit();
    const std::string later = Described(repo_, "0.2.0");
    EXPECT_TRUE(std::regex_match(later, std::regex(R"(0\.2\.0\+git3\.[0-9a-f]{7})"))) << later;
    EXPECT_NE(later.substr(later.size() - 7), after.substr(after.size() - 7));
    SetVersion("0.3.0");  // a new version starts the count again
    EXPECT_EQ(Described(repo_, "0.3.0"), "0.3.0");
}

TEST_F(DescribeVersionTest, AShallowCloneWarnsAndSaysThePlainVersion) {
    SetVersion("0.2.0");
    Commit();
    Commit();
    const fs::path clone = repo_ / "shallow";
    Git("clone -q --depth 1 file://" + repo_.string() + " '" + clone.string() + "'");
    std::string warnings;
    EXPECT_EQ(Described(clone, "0.2.0", &warnings), "0.2.0");
    EXPECT_NE(warnings.find("shallow clone"), std::string::npos) << warnings;
}

TEST(VersionTest, VersionFlagPrintsTheBuildsVersion) {
    const fs::path scratch = fs::temp_directory_path() / ("fd-ver-" + std::to_string(getpid()));
    const auto run = testing_app::RunBinary("--version", scratch);
    fs::remove_all(scratch);
    EXPECT_TRUE(run.Exited(0));
    EXPECT_EQ(run.out, std::string("firewall-defence ") + app::Version() + "\n");
    // A Debian version: digits first, then only what Debian allows in an upstream version.
    EXPECT_TRUE(
        std::regex_match(std::string(app::Version()),
                         std::regex(R"([0-9]+\.[0-9]+\.[0-9]+(\+git[0-9]+\.[0-9a-f]{7})?)")))
        << app::Version();
    // The installed AppStream metadata names the same version as its newest release.
    const std::string metainfo = testing_app::ReadWhole(
        fs::path(FD_BINARY).parent_path() / "generated" / "firewall_defence.metainfo.xml");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(metainfo, m, std::regex("<release version=\"([^\"]+)\"")));
    EXPECT_EQ(m[1].str(), app::Version());
}

}  // namespace
