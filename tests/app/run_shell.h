// Runs the built game binary through the shell (one command line) and collects its status and output.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_app {

struct BinaryRun {
    int status = -1;  // the raw wait status
    std::string out;
    std::string err;
    bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
    bool KilledBy(int sig) const { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }
};

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `prefix` goes before the binary (environment assignments); `args` after it. Both are
// passed to the shell as written, so tests quote what needs quoting.
inline BinaryRun RunBinary(const std::string& args, const std::filesystem::path& scratch,
                           const std::string& prefix = "") {
    std::filesystem::create_directories(scratch);
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    const std::string command = prefix + " exec '" FD_BINARY "' " + args + " >'" + out.string() +
                                "' 2>'" + err.string() + "' </dev/null";
    BinaryRun run;
    run.status = std::system(command.c_str());
    run.out = ReadWhole(out);
    run.err = ReadWhole(err);
    return run;
}

}  // namespace testing_app
