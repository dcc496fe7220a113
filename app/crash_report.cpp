// Crash report writer. Everything after the signal arrives is async-signal-safe: the path and
// the header are prepared when the handler is installed, the backtrace is written straight
// to the file, and the log's last lines come from its lock-free ring.
#include "app/crash_report.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/version.h"
#include "engine/core/log.h"

#if defined(__SANITIZE_ADDRESS__)
#define FD_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define FD_UNDER_SANITIZER 1
#endif
#endif

namespace app {

namespace {

constexpr int kLogLines = 50;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};

char gCrashDir[4096];
char gVersion[128];
std::atomic<bool> gCrashing{false};
char gLogLines[kLogLines * 256];
alignas(16) char gAltStack[64 * 1024];  // a stack overflow still gets its report

// Small async-signal-safe text builder over a fixed buffer.
struct Text {
    char* data;
    size_t capacity;
    size_t length = 0;
    Text& Add(const char* s) {
        while (*s && length + 1 < capacity) data[length++] = *s++;
        data[length] = '\0';
        return *this;
    }
    Text& Number(long long v, int width = 0) {
        char digits[24];
        int n = 0;
        const bool negative = v < 0;
        unsigned long long u = negative ? 0ULL - (unsigned long long)v : (unsigned long long)v;
        do {
            digits[n++] = char('0' + u % 10);
            u /= 10;
        } while (u && n < 23);
        while (n < width && n < 23) digits[n++] = '0';
        if (negative) Add("-");
        char one[2] = {0, 0};
        while (n > 0) {
            one[0] = digits[--n];
            Add(one);
        }
        return *this;
    }
};

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n <= 0) return;
        data += n;
        length -= size_t(n);
    }
}
void WriteText(int fd, const char* s) {
    WriteAll(fd, s, std::strlen(s));
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic fault)";
        case SIGABRT:
            return "SIGABRT (aborted)";
        default:
            return "fatal signal";
    }
}

// UTC calendar date from seconds since the epoch, by arithmetic alone (gmtime may lock).
void StampUtc(time_t t, Text& out, bool forFileName) {
    long long secs = (long long)t;
    long long days = secs / 86400;
    long long rest = secs % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2);
    out.Number(year, 4).Add(forFileName ? "" : "-").Number(month, 2);
    out.Add(forFileName ? "" : "-").Number(day, 2).Add(forFileName ? "-" : " ");
    out.Number(rest / 3600, 2).Add(forFileName ? "" : ":").Number(rest / 60 % 60, 2);
    out.Add(forFileName ? "" : ":").Number(rest % 60, 2).Add(forFileName ? "" : " UTC");
}

Text& Hex(Text& t, uintptr_t v) {
    char digits[2 + 2 * sizeof v + 1];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[v & 15];
        v >>= 4;
    } while (v);
    t.Add("0x");
    char one[2] = {0, 0};
    while (n > 0) {
        one[0] = digits[--n];
        t.Add(one);
    }
    return t;
}

// One line per frame, "module(symbol+0xoffset) [address]". A return address is looked up one
// byte earlier: after a call that never returns (abort) it points past its function's end.
void WriteBacktrace(int fd) {
    void* frames[64];
    const int count = backtrace(frames, 64);
    for (int i = 0; i < count; ++i) {
        const uintptr_t pc = uintptr_t(frames[i]);
        char line[1024];
        Text t{line, sizeof line};
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(i > 0 ? pc - 1 : pc), &info) && info.dli_fname) {
            t.Add(info.dli_fname).Add("(");
            if (info.dli_sname)
                Hex(t.Add(info.dli_sname).Add("+"), pc - uintptr_t(info.dli_saddr));
            else
                Hex(t.Add("+"), pc - uintptr_t(info.dli_fbase));
            t.Add(") ");
        }
        Hex(t.Add("["), pc).Add("]\n");
        WriteAll(fd, line, t.length);
    }
}

void OnFatalSignal(int sig) {
    // A second fault (another thread, or the report itself) must not write a second report.
    if (gCrashing.exchange(true)) {
        for (;;) pause();
    }
    const time_t now = time(nullptr);

    char path[sizeof gCrashDir + 64];
    Text p{path, sizeof path};
    p.Add(gCrashDir);
    mkdir(gCrashDir, 0755);
    p.Add("/");
    StampUtc(now, p, true);
    p.Add("-").Number(getpid()).Add(".txt");

    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        char header[512];
        Text h{header, sizeof header};
        h.Add("Firewall Defence crash report\nversion: ").Add(gVersion);
        h.Add("\nsignal: ").Add(SignalName(sig)).Add("\ntime: ");
        StampUtc(now, h, false);
        h.Add(
            "\n\nbacktrace (innermost first; c++filt demangles the names, and addr2line with the\n"
            "separate debug file resolves the +offsets of unnamed functions):\n");
        WriteText(fd, header);
        WriteBacktrace(fd);

        Text t{header, sizeof header};
        t.Add("\nlast log lines:\n");
        WriteText(fd, header);
        const size_t logged =
            engine::Log::CopyLastLinesUnlocked(kLogLines, gLogLines, sizeof gLogLines);
        WriteAll(fd, gLogLines, logged);
        close(fd);
    }

    char message[sizeof path + 128];
    Text m{message, sizeof message};
    m.Add("firewall-defence: crashed with ").Add(SignalName(sig));
    if (fd >= 0)
        m.Add("; a report is in ").Add(path).Add("\n");
    else
        m.Add("; could not write a report in ").Add(gCrashDir).Add("\n");
    WriteText(STDERR_FILENO, message);

    // End with the signal's own status: the default action, raised again.
    signal(sig, SIG_DFL);
    raise(sig);
    _exit(128 + sig);
}

}  // namespace

bool CrashReportsAvailable() {
#ifdef FD_UNDER_SANITIZER
    return false;
#else
    return true;
#endif
}

void InstallCrashReports(const std::string& crashDir) {
    if (!CrashReportsAvailable()) return;
    if (crashDir.size() >= sizeof gCrashDir) return;  // no room: better no report than a wrong path
    std::memcpy(gCrashDir, crashDir.c_str(), crashDir.size() + 1);
    std::strncpy(gVersion, Version(), sizeof gVersion - 1);

    // The first backtrace loads the unwinder (which allocates): do it now, not in the handler.
    void* warm[4];
    backtrace(warm, 4);

    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof gAltStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

#ifdef FD_TEST_HOOKS
#if defined(__clang__)
#define FD_KEEP_FRAME [[gnu::noinline, clang::disable_tail_calls]]
#else
#define FD_KEEP_FRAME                                           \
    [[gnu::noinline, gnu::optimize("no-optimize-sibling-calls", \
                                   "no-reorder-blocks-and-"     \
                                   "partition")]]
#endif
// Kept out of line, in its own frame and exported, so the report must name it.
FD_KEEP_FRAME void InjectedFault(int sig) {
    engine::Log::Error("test hook: injecting a fault");
    switch (sig) {
        case SIGSEGV: {
            volatile int* nowhere = nullptr;
            *nowhere = 1;
            break;
        }
        case SIGFPE: {
            volatile int seven = 7, zero = 0;
            volatile int result = seven / zero;
            (void)result;
            break;
        }
        case SIGABRT:
            std::abort();
        default:
            raise(sig);
    }
}
#endif

void InjectFaultIfAsked() {
#ifdef FD_TEST_HOOKS
    const char* fault = std::getenv("FIREWALL_DEFENCE_TEST_FAULT");
    if (!fault) return;
    if (!std::strcmp(fault, "segv")) InjectedFault(SIGSEGV);
    if (!std::strcmp(fault, "bus")) InjectedFault(SIGBUS);
    if (!std::strcmp(fault, "fpe")) InjectedFault(SIGFPE);
    if (!std::strcmp(fault, "abort")) InjectedFault(SIGABRT);
#endif
}

}  // namespace app
