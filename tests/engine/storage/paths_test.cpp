// Data and config folders: the XDG lookup order and creating nested folders privately.
#include "engine/storage/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "engine/storage/file_io.h"
#include "tests/engine/storage/temp_dir.h"

namespace {

// Sets or clears an environment variable for one scope, then puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied before setenv runs, because the pointer from getenv may not stay
    // valid once the environment changes. A null value means unset, which is a different case from
    // an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    // Empty optional means the variable did not exist when the scope began.
    std::optional<std::string> old_;
};

}  // namespace

// An XDG value counts only if it is an absolute path: unset, empty and "relative" all fall back to
// HOME. With HOME unset or empty too, the result is a folder relative to the working directory.
TEST(DefaultDirs, FollowTheXdgOrder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* data;
        const char* config;
    } cases[] = {
        {"/x", "/h", "/x/firewall-defence", "/x/firewall-defence"},
        {nullptr, "/h", "/h/.local/share/firewall-defence", "/h/.config/firewall-defence"},
        {"", "/h", "/h/.local/share/firewall-defence", "/h/.config/firewall-defence"},
        {"relative", "/h", "/h/.local/share/firewall-defence", "/h/.config/firewall-defence"},
        {nullptr, nullptr, "./firewall-defence-data", "./firewall-defence-config"},
        {nullptr, "", "./firewall-defence-data", "./firewall-defence-config"},
    };
    for (const Case& c : cases) {
        // The three guards are destroyed at the end of each pass, so no case inherits the
        // environment of the one before.
        ScopedEnv home("HOME", c.home);
        ScopedEnv data("XDG_DATA_HOME", c.xdg);
        ScopedEnv config("XDG_CONFIG_HOME", c.xdg);
        SCOPED_TRACE(std::string("xdg=") + (c.xdg ? c.xdg : "(unset)") +
                     " home=" + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(engine::DefaultDataDir(), c.data);
        EXPECT_EQ(engine::DefaultConfigDir(), c.config);
    }
}

TEST(EnsureDir, CreatesParentsPrivatelyAndAcceptsAnExistingFolder) {
    enginetest::TempDir dir;
    // The doubled and the trailing slash must not produce extra or failing path steps.
    const std::string deep = dir.File("a/b//c/");
    std::string error;
    ASSERT_TRUE(engine::EnsureDir(deep, &error)) << error;
    for (const char* sub : {"a", "a/b", "a/b/c"}) {
        struct stat st {};
        ASSERT_EQ(::stat(dir.File(sub).c_str(), &st), 0) << sub;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask drops the file type bits; 0700 must hold for the parents as well as for the
        // last folder.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
    }
    EXPECT_TRUE(engine::EnsureDir(deep, &error)) << error;
    EXPECT_TRUE(engine::EnsureDir(dir.path(), nullptr));
}

TEST(EnsureDir, FailsWhenAFileIsInTheWay) {
    enginetest::TempDir dir;
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("file"), "x", nullptr));
    // The file blocks first as the last path step, then as a parent of "below".
    for (const std::string& path : {dir.File("file"), dir.File("file/below")}) {
        std::string error;
        EXPECT_FALSE(engine::EnsureDir(path, &error)) << path;
        EXPECT_NE(error.find(dir.File("file")), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(engine::EnsureDir("", &error));
    EXPECT_FALSE(error.empty());
}
