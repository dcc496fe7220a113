// TempFolder: a fresh folder for one test under the system's temporary folder, removed after.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
  public:
    // Named after the running test and the process, so parallel runs never share one.
    explicit TempFolder(const std::string& suffix = "") {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("fd-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                 std::to_string(::getpid()) + suffix);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& child = "") const {
        return child.empty() ? path_.string() : (path_ / child).string();
    }
    void Write(const std::string& child, const std::string& text) const {
        std::ofstream(path_ / child, std::ios::binary) << text;
    }

  private:
    std::filesystem::path path_;
};
