// The libpq layer: statements with text parameters, transactions, the connection pool.
#include "server/pg.h"

#include <chrono>
#include <cstdlib>

namespace server {

// Wraps libpq so that failed statements surface as PgError and threads can share connections. A
// thread leases a connection from PgPool and runs statements through Exec, where Check turns a bad
// result into an exception; destroying the Lease gives the connection back, so a lease must not
// outlive its pool. The pool's mutex guards idle_ and open_, and freed_ wakes a waiter when a
// place comes free. Numbers are parsed from text, and an SQL NULL, an empty string in libpq, reads
// as 0.
int64_t PgResult::Int(int row, int col) const {
    return std::strtoll(PQgetvalue(r_.get(), row, col), nullptr, 10);
}

double PgResult::Double(int row, int col) const {
    return std::strtod(PQgetvalue(r_.get(), row, col), nullptr);
}

PgConnection::PgConnection(const std::string& conninfo, const PgTimeouts& timeouts) {
    // The conninfo is expanded after our connect_timeout, so its own one wins.
    const std::string connectSeconds = std::to_string(timeouts.connectSeconds);
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {connectSeconds.c_str(), conninfo.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string why = PQerrorMessage(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        throw PgError("cannot connect to the database: " + why, "08001");
    }
    Exec("SET client_min_messages = warning");
    if (timeouts.statementMs > 0)
        Exec("SET statement_timeout = " + std::to_string(timeouts.statementMs));
    if (timeouts.lockMs > 0) Exec("SET lock_timeout = " + std::to_string(timeouts.lockMs));
}

PgConnection::~PgConnection() {
    if (conn_) PQfinish(conn_);
}

bool PgConnection::EnsureOpen() {
    if (PQstatus(conn_) == CONNECTION_OK) return true;
    PQreset(conn_);
    return PQstatus(conn_) == CONNECTION_OK;
}

// Anything but idle counts, including a failed transaction and the unknown state of a broken
// connection, so Release drops those as well.
bool PgConnection::InTransaction() const {
    return PQtransactionStatus(conn_) != PQTRANS_IDLE;
}

PgResult PgConnection::Exec(const std::string& sql, const PgParams& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    // A null pointer is sent as SQL NULL. The others point into params, which must stay alive
    // until PQexecParams returns.
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    PgResult result(PQexecParams(conn_, sql.c_str(), int(values.size()), nullptr, values.data(),
                                 nullptr, nullptr, 0));
    return Check(std::move(result));
}

void PgConnection::ExecScript(const std::string& sql) {
    Check(PgResult(PQexec(conn_, sql.c_str())));
}

PgResult PgConnection::Check(PgResult result) {
    const ExecStatusType status = PQresultStatus(result.Raw());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // A connection that fails under a statement leaves no SQLSTATE in the result, so 08006,
        // connection failure, stands in.
        const char* state = PQresultErrorField(result.Raw(), PG_DIAG_SQLSTATE);
        const char* primary = PQresultErrorField(result.Raw(), PG_DIAG_MESSAGE_PRIMARY);
        throw PgError(PQerrorMessage(conn_), state ? state : "08006", primary ? primary : "");
    }
    return result;
}

// The destructor may run while another exception unwinds, and one escaping from here would end the
// process.
PgTransaction::~PgTransaction() {
    if (done_) return;
    try {
        c_.Exec("ROLLBACK");
    } catch (...) {
        // a lost connection has rolled back already
    }
}

PgPool::PgPool(std::string conninfo, size_t size, PgTimeouts timeouts)
    : conninfo_(std::move(conninfo)), size_(size), timeouts_(timeouts) {}

PgPool::Lease::~Lease() {
    if (c_) pool_->Release(std::move(c_));
}

PgPool::Lease PgPool::Acquire() {
    return Acquire(timeouts_.acquireMs);
}

PgPool::Lease PgPool::Acquire(int waitMs) {
    std::unique_lock lock(mutex_);
    // open_ counts idle, leased and still connecting connections alike, so a new one may be opened
    // only while it is below size_.
    const auto free = [this] { return !idle_.empty() || open_ < size_; };
    if (waitMs <= 0) {
        freed_.wait(lock, free);
    } else if (!freed_.wait_for(lock, std::chrono::milliseconds(waitMs), free)) {
        throw PgError("no database connection came free in time", kPoolExhausted);
    }
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        // Checking may reconnect over the network, so other threads must not wait on the mutex
        // meanwhile.
        lock.unlock();
        if (!c->EnsureOpen()) {
            lock.lock();
            --open_;
            freed_.notify_one();
            throw PgError("the database connection was lost", "08006");
        }
        return Lease(*this, std::move(c));
    }
    // The place is taken before connecting, while the lock is held; otherwise two threads could
    // both see the last one free and exceed size_. A failed connect gives it back below.
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<PgConnection>(conninfo_, timeouts_));
    } catch (...) {
        lock.lock();
        --open_;
        freed_.notify_one();
        throw;
    }
}

void PgPool::Release(std::unique_ptr<PgConnection> c) {
    std::lock_guard lock(mutex_);
    if (c->InTransaction()) {
        --open_;  // a connection left mid-transaction is not trusted again
    } else {
        idle_.push_back(std::move(c));
    }
    // Both branches satisfy the predicate in Acquire, one through idle_ and the other through a
    // lower open_, so one waiter can go on either way.
    freed_.notify_one();
}

}  // namespace server
