// httplib listens with a backlog of five: a burst of new connections would wait a second for
// SYN retries. The listening socket is found by its port and given a longer queue, and is
// woken only once a connection has sent something: a connection that stays silent never takes
// one of the server's threads until `deferSeconds` have passed.
#pragma once

namespace server {

// True when a listening socket of this process on `port` now has `backlog`.
bool TuneListener(int port, int backlog, int deferSeconds = 10);

}  // namespace server
