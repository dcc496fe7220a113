// TempFolder: a fresh folder for one test under the system's temporary folder, removed after.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
  public:
    // Named after the running test and the process, so parallel runs never share one. A
    // parameterised test's names hold "/" ("Sizes/ScreensLayout", "Check/0"): each becomes "_",
    // so the folder is one fresh entry of the temporary folder, never a shared parent.
    explicit TempFolder(const std::string& suffix = "") {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "fd-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                           std::to_string(::getpid()) + suffix;
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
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
