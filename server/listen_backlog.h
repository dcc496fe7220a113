// httplib listens with a backlog of five: a burst of new connections would wait a second for
// SYN retries. The listening socket is found by its port and given a longer queue.
#pragma once

namespace server {

// True when a listening socket of this process on `port` now has `backlog`.
bool WidenListenBacklog(int port, int backlog);

}  // namespace server
