// The device's sign-in with the games server, kept in the data folder: readable by its owner
// only (mode 0600), written whole or not at all, never logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct DeviceSecret {
    std::string server;  // the server it belongs to
    int64_t player = 0;
    std::string token;
};

// Nothing when the file is missing or not ours; a file of another server counts as missing.
std::optional<DeviceSecret> ReadDeviceSecret(const std::string& path, const std::string& server);
// Whether the file keeps this secret so that it reads back: a positive player and a token of
// 64 visible ASCII characters, the form the server issues.
bool IsKeepableSecret(const DeviceSecret& secret);
// Replaces the file atomically with mode 0600. False (and `error` set) when it cannot.
bool WriteDeviceSecret(const std::string& path, const DeviceSecret& secret, std::string* error);
