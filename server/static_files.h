// The built web page's files, served from one folder on the API's own origin.
#pragma once

#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace server {

class StaticFiles {
  public:
    // Nothing when `dir` is not a readable folder; `error` says why.
    static std::optional<StaticFiles> Open(const std::string& dir, std::string* error);

    // The file for the request path `path` (already percent-decoded), or nothing: only regular
    // files inside the folder, reached without a symlink, "..", "." or a hidden name. "/" is
    // index.html; a folder is never listed.
    std::optional<std::string> Resolve(const std::string& path) const;

    static const char* ContentType(const std::string& file);

  private:
    explicit StaticFiles(std::string root) : root_(std::move(root)) {}
    std::string root_;  // canonical, no trailing '/'
};

// GET and HEAD of any path outside the API's are the folder's files; a missing one is the
// API's own 404.
void ServeStaticFiles(httplib::Server& http, const StaticFiles& files);

}  // namespace server
