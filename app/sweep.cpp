// The seed sweep: one child process per seed, their lines gathered through pipes and printed
// in seed order, then the summary per mission index.
#include "app/sweep.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "app/sim_report.h"
#include "app/simulate.h"
#include "engine/core/log.h"
#include "engine/storage/paths.h"

namespace app {

namespace {

// Plays every seed from seedFirst to seedLast as a separate run and prints the results in seed
// order, whatever order they finish in. RunSweep keeps a limited number of forked children going:
// Start forks one, PlaySeed sends its text down a pipe, and Drain gathers that text and reaps the
// child when the pipe ends. An fd of 0 or more marks a running child, and done one that can be
// printed. PrintSummary then parses the gathered text. Under Emscripten the seeds play in turn in
// this process instead.
struct Child {
    uint64_t seed = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string output;
    int status = 0;
    bool done = false;
};

// A lone run of `seed` in its own fresh folder; its lines in `output`.
int PlayOneSeed(const Options& options, const std::string& dir, uint64_t seed,
                std::string& output) {
    Options one = options;
    one.seedsGiven = false;
    one.seed = seed;
    one.seedGiven = true;
    // Stays 1 unless the run returns its own status, so a folder that cannot be made counts as a
    // failed seed.
    int status = 1;
    std::error_code ec;
    // A save left by an earlier sweep would otherwise carry over, and the result would depend on
    // more than the seed.
    std::filesystem::remove_all(dir, ec);
    std::string error;
    std::ostringstream out;
    if (!engine::EnsureDir(dir, &error)) {
        std::fprintf(stderr, "firewall-defence: cannot use the data folder '%s': %s\n", dir.c_str(),
                     error.c_str());
    } else {
        engine::Log::SetFile(dir + "/firewall-defence.log");
        engine::Log::SetQuiet(true);  // the log file keeps every line; stderr stays readable
        status = RunSimulation(one, dir, out, false);
        engine::Log::SetFile("");
    }
    output = out.str();
    return status;
}

#ifndef __EMSCRIPTEN__

// In the child: PlayOneSeed, its lines down the pipe; never returns.
[[noreturn]] void PlaySeed(const Options& options, const std::string& dir, uint64_t seed, int fd) {
    std::string text;
    const int status = PlayOneSeed(options, dir, seed, text);
    // A pipe may take only part of the text, or block until the parent reads, so the loop resumes
    // at the first unwritten byte and retries after a signal.
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    close(fd);
    std::fflush(stderr);
    // Ends without running the exit handlers and static destructors copied from the parent. It
    // does not flush stdio either, hence the flush before it.
    _exit(status);
}

bool Start(Child& c, const Options& options, const std::string& dataDir) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        PlaySeed(options, dataDir + "/seed-" + std::to_string(c.seed), c.seed, fds[1]);
    }
    // The parent must give up its write end: read reports the end of the output only when no
    // process holds that end open.
    close(fds[1]);
    c.pid = pid;
    c.fd = fds[0];
    return true;
}

// Reads what is there; at the end of the output, reaps the child.
void Drain(Child& c) {
    char buf[4096];
    // One read per call, made after poll has reported the pipe, so a slow child does not hold up
    // the others.
    const ssize_t n = read(c.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) return;
    if (n > 0) {
        c.output.append(buf, size_t(n));
        return;
    }
    // Reached at the end of the output or on a read error; an fd of -1 takes the child out of the
    // running count and the poll list.
    close(c.fd);
    c.fd = -1;
    int wstatus = 0;
    while (waitpid(c.pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit status of its own and counts as failed.
    c.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 1;
    c.done = true;
}

#endif  // __EMSCRIPTEN__

// Takes a copy because it sorts, and needs at least one value. Of 4, 9, 10 it gives v[1] = 9; of
// 4, 9, 10, 20 it gives (9 + 10) / 2 = 9.5.
double Median(std::vector<int64_t> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? double(v[n / 2]) : (double(v[n / 2 - 1]) + double(v[n / 2])) / 2;
}

void PrintSummary(std::ostream& out, const std::vector<Child>& children) {
    // Must match PrintMissionLine's text, including the space after the reward; hub lines do not
    // match and are skipped.
    static const std::regex kMission(
        R"(^mission (\d+): .*died_at_wave=(\d+) .*reward_bitcoin=(\d+) )");
    // Keyed by mission number, so the summary comes out in mission order. A seed that stopped
    // early adds nothing to later missions, whose seeds= is then smaller.
    std::map<int, std::pair<std::vector<int64_t>, std::vector<int64_t>>> byMission;
    for (const Child& c : children) {
        std::istringstream in(c.output);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, kMission)) continue;
            auto& [died, reward] = byMission[std::stoi(m[1])];
            died.push_back(std::stoll(m[2]));
            reward.push_back(std::stoll(m[3]));
        }
    }
    for (const auto& [mission, values] : byMission) {
        const auto& [died, reward] = values;
        char buf[320];
        std::snprintf(buf, sizeof buf,
                      "summary mission %d: seeds=%zu died_at_wave min=%lld median=%g max=%lld "
                      "reward_bitcoin min=%lld median=%g max=%lld\n",
                      mission, died.size(), (long long)*std::min_element(died.begin(), died.end()),
                      Median(died), (long long)*std::max_element(died.begin(), died.end()),
                      (long long)*std::min_element(reward.begin(), reward.end()), Median(reward),
                      (long long)*std::max_element(reward.begin(), reward.end()));
        out << buf;
    }
}

// The seed's lines, prefixed; false when it failed.
bool PrintSeed(std::ostream& out, const Child& c) {
    // A failed seed's lines are printed too, before its failure is reported.
    std::istringstream in(c.output);
    for (std::string line; std::getline(in, line);) out << "seed=" << c.seed << ' ' << line << '\n';
    if (c.status == 0) return true;
    std::fprintf(stderr, "firewall-defence: seed %llu failed (status %d)\n",
                 (unsigned long long)c.seed, c.status);
    return false;
}

}  // namespace

int RunSweep(const Options& options, const std::string& dataDir, std::ostream& out) {
    std::vector<Child> children;
    // The end is tested after adding, so both ends are included (3 to 5 gives three children) and
    // a range ending at the largest uint64_t still stops. The first seed must not exceed the last.
    for (uint64_t s = options.seedFirst;; ++s) {
        children.push_back({});
        children.back().seed = s;
        if (s == options.seedLast) break;
    }
#ifdef __EMSCRIPTEN__
    // A page has no child processes: the seeds play one after another in this one.
    int status = 0;
    for (Child& c : children) {
        c.status =
            PlayOneSeed(options, dataDir + "/seed-" + std::to_string(c.seed), c.seed, c.output);
        c.done = true;
        if (!PrintSeed(out, c)) status = 1;
        out.flush();
    }
#else
    // hardware_concurrency may return 0 when the count is unknown; at least one job must run for
    // the loop to advance.
    const size_t jobs =
        options.jobs > 0 ? size_t(options.jobs) : std::max(1u, std::thread::hardware_concurrency());
    const bool bar = StderrIsTerminal();
    size_t next = 0, printed = 0, finished = 0;
    int status = 0;
    while (printed < children.size()) {
        size_t running = 0;
        for (const Child& c : children) running += c.fd >= 0;
        for (; next < children.size() && running < jobs; ++next, ++running)
            if (!Start(children[next], options, dataDir)) {
                std::fprintf(stderr, "firewall-defence: cannot start a process for seed %llu\n",
                             (unsigned long long)children[next].seed);
                // Marked done so that the in-order printing can pass this seed; otherwise the loop
                // would wait for it forever.
                children[next].done = true;
                children[next].status = 1;
            }
        // Rebuilt on each pass, as children start and end. Both lists share an index, and the
        // pointers hold because children no longer grows.
        std::vector<pollfd> fds;
        std::vector<Child*> polled;
        for (Child& c : children)
            if (c.fd >= 0) {
                fds.push_back({c.fd, POLLIN, 0});
                polled.push_back(&c);
            }
        // With no pipe open, a poll without a timeout would never return, so it is skipped. After
        // a signal revents are still 0, and the loop simply goes round again.
        if (!fds.empty() && poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        // Any event counts, not just POLLIN: a closed pipe may report only POLLHUP, and Drain must
        // still run to reap that child.
        for (size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents) {
                Drain(*polled[i]);
                finished += polled[i]->done;
            }
        // Seeds are printed in order, each as soon as it and those before it are done.
        for (; printed < children.size() && children[printed].done; ++printed) {
            if (!PrintSeed(out, children[printed])) status = 1;
        }
        out.flush();
        if (bar) {
            std::fprintf(stderr, "\r%zu/%zu seeds done\033[K", finished, children.size());
            std::fflush(stderr);
        }
    }
    if (bar) std::fputs("\r\033[K", stderr);
#endif
    // Covers failed seeds as well, with whatever mission lines they produced.
    PrintSummary(out, children);
    out.flush();
    return status;
}

}  // namespace app
