// The simulator's and the replay's flags on the command line.
#include <gtest/gtest.h>

#include "app/options.h"

// Feeds argument lists straight to ParseOptions, with no process or simulation started, and reads
// back the options or the error text. An empty error means success, so it is asserted before the
// fields are looked at. The rejected lists share one loop that searches the message for the
// offending flag or value.
TEST(SimOptions, SeedsJobsStrategyAndReplay) {
    const app::ParseResult ok = app::ParseOptions(
        {"--simulate", "--seeds", "3-8", "--jobs", "4", "--strategy", "full", "--missions", "5"});
    ASSERT_EQ(ok.error, "");
    EXPECT_TRUE(ok.options.seedsGiven);
    EXPECT_EQ(ok.options.seedFirst, 3u);
    EXPECT_EQ(ok.options.seedLast, 8u);
    EXPECT_EQ(ok.options.jobs, 4);
    EXPECT_EQ(ok.options.strategy, "full");
    const app::ParseResult replay = app::ParseOptions({"--replay", "a.replay", "--simulate"});
    ASSERT_EQ(replay.error, "");
    EXPECT_EQ(replay.options.replayFile, "a.replay");

    struct Bad {
        std::vector<std::string> args;
        const char* names;  // what the message must name
    };
    // The lone seed is sought as '5' with its quotes, since a bare 5 could match another number in
    // the message.
    for (const Bad& b :
         {Bad{{"--simulate", "--seeds", "8-3"}, "8-3"}, Bad{{"--simulate", "--seeds", "5"}, "'5'"},
          Bad{{"--simulate", "--seeds", "1-x"}, "1-x"},
          Bad{{"--simulate", "--seeds", "0-20000"}, "0-20000"},
          Bad{{"--simulate", "--jobs", "0"}, "--jobs"},
          Bad{{"--simulate", "--strategy", "smart"}, "smart"},
          Bad{{"--tables", "--replay", "a.replay"}, "--replay"},
          Bad{{"--simulate", "--seeds", "1-2", "--replay", "a"}, "--replay"}}) {
        const app::ParseResult r = app::ParseOptions(b.args);
        EXPECT_NE(r.error.find(b.names), std::string::npos) << b.names << ": " << r.error;
    }
}
