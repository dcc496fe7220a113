// A check that cannot run here (no display, no GL context) skips on a developer's machine but
// fails under CI (CI=true), where a skip would let a broken window path pass unseen. Used as
// GTEST_SKIP is: FD_SKIP_OR_FAIL_UNDER_CI() << "why";
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

inline bool RunningUnderCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

#define FD_SKIP_OR_FAIL_UNDER_CI()                                                    \
    return GTEST_MESSAGE_(RunningUnderCi() ? "under CI this check must run" : "",     \
                          RunningUnderCi() ? ::testing::TestPartResult::kFatalFailure \
                                           : ::testing::TestPartResult::kSkip)
