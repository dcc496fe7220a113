// Static files of the page beside the API.
#include "server/web_root.h"

namespace server {

bool ServeWebRoot(httplib::Server& http, const std::string& dir) {
    // httplib serves only files under the folder (no "..", no absolute paths) and answers a
    // folder's path with its index.html; the API's routes are not files there.
    if (!http.set_mount_point("/", dir, {{"Cache-Control", "no-cache"}})) return false;
    http.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    http.set_file_extension_and_mimetype_mapping("js", "text/javascript");
    http.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
    http.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
    http.set_default_headers({{"Cross-Origin-Opener-Policy", "same-origin"},
                              {"Cross-Origin-Embedder-Policy", "require-corp"},
                              {"Cross-Origin-Resource-Policy", "same-origin"}});
    return true;
}

}  // namespace server
