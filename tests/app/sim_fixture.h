// Runs the simulator in this process and splits what it prints into mission and hub lines.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/simulate.h"
#include "engine/core/log.h"

struct SimRun {
    int status = 0;
    std::vector<std::string> lines;     // everything, in order
    std::vector<std::string> missions;  // "mission N: ..."
    std::vector<std::string> hubs;      // "hub N: ..."
};

inline app::Options SimOptions(int missions, const std::string& strategy, uint64_t seed) {
    app::Options o;
    o.mode = app::Mode::Simulate;
    o.missions = missions;
    o.strategy = strategy;
    o.seed = seed;
    return o;
}

inline SimRun SplitSimOutput(int status, const std::string& text) {
    SimRun r;
    r.status = status;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        r.lines.push_back(line);
        if (line.rfind("mission ", 0) == 0) r.missions.push_back(line);
        if (line.rfind("hub ", 0) == 0) r.hubs.push_back(line);
    }
    return r;
}

inline SimRun RunSim(const app::Options& o, const std::string& dataDir) {
    std::ostringstream out;
    engine::Log::SetQuiet(true);
    const int status = app::RunSimulation(o, dataDir, out);
    engine::Log::SetQuiet(false);
    return SplitSimOutput(status, out.str());
}

// The value of `key=` in a line, as text ("" when absent).
inline std::string Field(const std::string& line, const std::string& key) {
    std::smatch m;
    const std::regex re("(^| )" + key + "=([^ ]*)");
    return std::regex_search(line, m, re) ? m[2].str() : "";
}
inline int IntField(const std::string& line, const std::string& key) {
    const std::string v = Field(line, key);
    return v.empty() ? -1 : std::stoi(v);
}
