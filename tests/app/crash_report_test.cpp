// A fatal signal leaves a report in the data folder and ends the game with the signal's status.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "app/crash_report.h"
#include "app/version.h"
#include "tests/app/run_shell.h"

namespace {

namespace fs = std::filesystem;
using testing_app::ReadWhole;
using testing_app::RunBinary;

// Makes the real binary crash on purpose, once for each signal in the list at the end, and
// inspects what is left behind. An environment variable names the fault to inject; the run must
// die of the matching signal and leave one report in the data folder. The report's text is then
// searched for the version, the signal, the crashing function and the last log lines.
struct FaultCase {
    const char* fault;
    int signal;
    const char* named;
    // Lets GoogleTest print the fault's name for a parameter instead of its raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const FaultCase& c) {
        return out << c.fault;
    }
};

class CrashReportTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CrashReportTest, WritesReportNamingTheCrashingFunctionAndDiesOfTheSignal) {
    if (!app::CrashReportsAvailable()) GTEST_SKIP() << "the sanitizers own the fatal signals";
    const FaultCase c = GetParam();
    const fs::path dir =
        fs::temp_directory_path() / ("fd-crash-" + std::to_string(getpid()) + "-" + c.fault);
    // A leftover folder from an earlier process with the same id would add to the count of
    // reports.
    fs::remove_all(dir);
    const fs::path data = dir / "data";

    const auto run = RunBinary("--simulate --offline --data-dir '" + data.string() + "'", dir,
                               std::string("FIREWALL_DEFENCE_TEST_FAULT=") + c.fault);

    EXPECT_TRUE(run.KilledBy(c.signal)) << "status " << run.status << "\n" << run.err;
    std::vector<fs::path> reports;
    // directory_iterator throws on a missing folder; with this check, a run without a report fails
    // on the count below instead.
    if (fs::exists(data / "crashes"))
        for (const auto& e : fs::directory_iterator(data / "crashes")) reports.push_back(e.path());
    ASSERT_EQ(reports.size(), 1u) << run.err;
    const fs::path& report = reports[0];
    EXPECT_EQ(report.extension(), ".txt");
    EXPECT_NE(run.err.find("a report is in " + report.string()), std::string::npos) << run.err;

    const std::string text = ReadWhole(report);
    EXPECT_NE(text.find(std::string("version: ") + app::Version() + "\n"), std::string::npos);
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
    EXPECT_NE(text.find("InjectedFault"), std::string::npos) << text;
    const size_t logPart = text.find("last log lines:\n");
    // The next search starts at logPart, so the injected line has to stand in the log section.
    ASSERT_NE(logPart, std::string::npos) << text;
    EXPECT_NE(text.find("[error] test hook: injecting a fault\n", logPart), std::string::npos)
        << text;
    // Not reached when an ASSERT fails, so the reports then stay on disk.
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashReportTest,
                         ::testing::Values(FaultCase{"segv", SIGSEGV, "signal: SIGSEGV"},
                                           FaultCase{"bus", SIGBUS, "signal: SIGBUS"},
                                           FaultCase{"fpe", SIGFPE, "signal: SIGFPE"},
                                           FaultCase{"abort", SIGABRT, "signal: SIGABRT"}),
                         [](const auto& info) { return std::string(info.param.fault); });

}  // namespace
