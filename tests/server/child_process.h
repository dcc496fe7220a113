// Child processes for the end-to-end tests: the real server (its port read from its start-up
// line) and the real game, run to the end with its output kept.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace server_test {

class ServerProcess {
  public:
    // Starts firewall-defence-server on a free loopback port; Port() is 0 when it failed.
    ServerProcess(const std::string& conninfo, std::vector<std::string> extra = {}) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 2);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<std::string> args{FD_SERVER_BINARY, "--listen", "127.0.0.1:0", "--database",
                                          conninfo};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        file_ = ::fdopen(out[0], "r");
        char line[512];
        while (file_ && std::fgets(line, sizeof line, file_)) {
            const std::string text = line;
            const size_t at = text.find("listening on http://127.0.0.1:");
            if (at != std::string::npos) {
                port_ = std::stoi(text.substr(at + 30));
                break;
            }
        }
        // The request log is read and dropped so the server never blocks on a full pipe.
        if (file_) drain_ = ::fork();
        if (drain_ == 0) {
            while (std::fgets(line, sizeof line, file_)) {
            }
            ::_exit(0);
        }
    }
    ~ServerProcess() { Kill(SIGTERM); }
    int Port() const { return port_; }
    // SIGKILL: the process ends mid-request, with no chance to clean up.
    void Kill(int signal = SIGKILL) {
        if (pid_ > 0) {
            ::kill(pid_, signal);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (drain_ > 0) {
            ::waitpid(drain_, nullptr, 0);
            drain_ = -1;
        }
        if (file_) {
            std::fclose(file_);
            file_ = nullptr;
        }
    }

  private:
    pid_t pid_ = -1;
    pid_t drain_ = -1;
    FILE* file_ = nullptr;
    int port_ = 0;
};

struct GameRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs the game with these arguments to its end; `output` holds stdout, and stderr too
// unless `stdoutOnly`.
inline GameRun RunGame(const std::vector<std::string>& args, bool stdoutOnly = false) {
    std::string command = FD_BINARY;
    for (const std::string& a : args) command += " '" + a + "'";
    command += stdoutOnly ? " 2>/dev/null" : " 2>&1";
    GameRun run;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
    const int status = ::pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace server_test
