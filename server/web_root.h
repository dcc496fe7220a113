// --web-root: the built web page served by the server itself, so page and API share one
// origin. Every answer (the API's too) carries the cross-origin isolation the page's threads
// need; the page's own files are checked for a newer build at each load.
#pragma once

#include <httplib.h>

#include <string>

namespace server {

// False when `dir` cannot be served (not a folder).
bool ServeWebRoot(httplib::Server& http, const std::string& dir);

}  // namespace server
