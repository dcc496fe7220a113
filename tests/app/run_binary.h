// Runs the real firewall-defence binary in a child process: arguments, environment changes,
// a working folder, captured output, and a bound on how long it may take.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/file_io.h"

namespace apptest {

struct BinaryRun {
    bool finished = false;  // false: still running at the bound, then killed
    int status = -1;        // exit status when it exited
    int signal = 0;         // the signal that ended it, if one did
    std::string out, err;
};

struct BinaryCall {
    std::vector<std::string> args;
    std::map<std::string, std::optional<std::string>> env;  // nullopt: unset
    std::string cwd;                                        // empty: this one's
    double boundSeconds = 120;
    // Runs in the parent once the child has started; the child's pid.
    std::function<void(pid_t)> whileRunning;
};

inline BinaryCall Call(std::vector<std::string> args,
                       std::map<std::string, std::optional<std::string>> env = {},
                       std::string cwd = {}) {
    BinaryCall call;
    call.args = std::move(args);
    call.env = std::move(env);
    call.cwd = std::move(cwd);
    return call;
}

inline BinaryRun RunBinary(const BinaryCall& call) {
    char outName[] = "/tmp/fd-run-out-XXXXXX";
    char errName[] = "/tmp/fd-run-err-XXXXXX";
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        if (!call.cwd.empty() && ::chdir(call.cwd.c_str()) != 0) ::_exit(120);
        for (const auto& [name, value] : call.env) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::vector<char*> argv{const_cast<char*>(FD_BINARY)};
        for (const std::string& a : call.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(FD_BINARY, argv.data());
        ::_exit(121);
    }
    ::close(outFd);
    ::close(errFd);
    BinaryRun run;
    if (call.whileRunning) call.whileRunning(pid);
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(int64_t(call.boundSeconds * 1000));
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.finished = false;
            run.out = engine::ReadFile(outName, nullptr).value_or("");
            run.err = engine::ReadFile(errName, nullptr).value_or("");
            ::unlink(outName);
            ::unlink(errName);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.finished = true;
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.out = engine::ReadFile(outName, nullptr).value_or("");
    run.err = engine::ReadFile(errName, nullptr).value_or("");
    ::unlink(outName);
    ::unlink(errName);
    return run;
}

}  // namespace apptest
