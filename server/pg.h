// A small libpq layer: parameterised statements only, results by row and column, a pool of
// connections shared by the request threads.
#pragma once

#include <libpq-fe.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

// A failed statement or a lost connection. `sqlState` is PostgreSQL's five-character code.
// `primary` is the message without its detail lines (those can quote a row's values), the part
// fit for a log.
class PgError : public std::runtime_error {
  public:
    PgError(const std::string& what, std::string sqlState, std::string primary = "")
        : std::runtime_error(what),
          sqlState(std::move(sqlState)),
          primary(primary.empty() ? what : std::move(primary)) {}
    std::string sqlState;
    std::string primary;
};

// SQLSTATEs the server tells apart. The pool's own is outside PostgreSQL's classes.
inline constexpr const char* kPoolExhausted = "FD001";
inline constexpr const char* kDiskFull = "53100";

// Bounds on every session of the server: a stalled database answers a 503, never a hang.
// Zero: no bound (the tests' own admin connections, the migrations' long statements).
struct PgTimeouts {
    int connectSeconds = 5;
    int statementMs = 0;
    int lockMs = 0;
    int acquireMs = 0;  // waiting for a free pooled connection
};

class PgResult {
  public:
    explicit PgResult(PGresult* r) : r_(r, PQclear) {}
    int Rows() const { return PQntuples(r_.get()); }
    bool IsNull(int row, int col) const { return PQgetisnull(r_.get(), row, col) != 0; }
    std::string Text(int row, int col) const { return PQgetvalue(r_.get(), row, col); }
    int64_t Int(int row, int col) const;
    double Double(int row, int col) const;
    bool Bool(int row, int col) const { return Text(row, col) == "t"; }
    PGresult* Raw() const { return r_.get(); }

  private:
    std::unique_ptr<PGresult, void (*)(PGresult*)> r_;
};

// Every value is sent as text, apart from the statement: nothing a client sends reaches SQL.
using PgParams = std::vector<std::optional<std::string>>;

class PgConnection {
  public:
    // Throws PgError when the database cannot be reached.
    explicit PgConnection(const std::string& conninfo, const PgTimeouts& timeouts = {});
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PgResult Exec(const std::string& sql, const PgParams& params = {});
    // Several statements without parameters (the schema's migrations only).
    void ExecScript(const std::string& sql);
    // Reconnects after a lost connection; true when the connection is usable.
    bool EnsureOpen();
    bool InTransaction() const;

  private:
    PgResult Check(PgResult result);

    PGconn* conn_ = nullptr;
};

// BEGIN on construction; ROLLBACK unless Commit() ran.
class PgTransaction {
  public:
    explicit PgTransaction(PgConnection& c) : c_(c) { c_.Exec("BEGIN"); }
    ~PgTransaction();
    void Commit() {
        c_.Exec("COMMIT");
        done_ = true;
    }

  private:
    PgConnection& c_;
    bool done_ = false;
};

class PgPool {
  public:
    PgPool(std::string conninfo, size_t size, PgTimeouts timeouts = {});

    class Lease {
      public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> c) : pool_(&pool), c_(std::move(c)) {}
        Lease(Lease&& o) noexcept = default;
        ~Lease();
        PgConnection& operator*() { return *c_; }
        PgConnection* operator->() { return c_.get(); }

      private:
        PgPool* pool_;
        std::unique_ptr<PgConnection> c_;
    };
    // Waits for a free connection (at most the acquire timeout, when set); opens one lazily.
    // Throws PgError when none can be opened or none came free in time (kPoolExhausted).
    Lease Acquire();
    Lease Acquire(int waitMs);

  private:
    void Release(std::unique_ptr<PgConnection> c);

    std::string conninfo_;
    size_t size_;
    PgTimeouts timeouts_;
    size_t open_ = 0;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
};

}  // namespace server
