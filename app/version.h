// The build's version: from `git describe` at build time, else the project's own version.
#pragma once

namespace app {

const char* Version();

}  // namespace app
