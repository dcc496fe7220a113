// Before the game starts: the data folder /data on IndexedDB (IDBFS), read back first.
// Everything the game writes under it is noted, so the frame's end copies it (web_storage.h).
if (typeof ENVIRONMENT_IS_PTHREAD === "undefined" || !ENVIRONMENT_IS_PTHREAD) {
  // Strict durability: IndexedDB reports a copy done only once it is on the disk.
  if (typeof IDBDatabase !== "undefined" && !IDBDatabase.prototype.fdStrict) {
    var fdTransaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode, options) {
      if (mode === "readwrite") options = Object.assign({ durability: "strict" }, options || {});
      return fdTransaction.call(this, stores, mode, options);
    };
    IDBDatabase.prototype.fdStrict = true;
  }
  Module["preRun"] = [].concat(Module["preRun"] || []);
  // "#canvas" is the canvas the page hands over (Module.canvas), whatever its id.
  Module["preRun"].push(function () {
    if (Module["canvas"] && typeof specialHTMLTargets !== "undefined")
      specialHTMLTargets["#canvas"] = Module["canvas"];
  });
  Module["preRun"].push(function () {
    // paths: what changed since the last copy was asked for; running: copies under way.
    var state = { ok: false, mounted: false, error: "", dirty: false, paths: {}, running: 0, full: false };
    Module.fdStorage = state;
    FS.mkdir("/data");
    var under = function (path) {
      return typeof path === "string" && (path === "/data" || path.indexOf("/data/") === 0);
    };
    var note = function (path) {
      if (!under(path)) return;
      state.dirty = true;
      state.paths[path] = true;
    };
    var mark = function (name, pathOf) {
      var f = FS[name];
      FS[name] = function () {
        note(pathOf.apply(null, arguments));
        return f.apply(FS, arguments);
      };
    };
    var first = function (p) { return p; };
    mark("write", function (stream) { return stream && stream.path; });
    mark("rename", function (from, to) { note(to); return from; });
    mark("unlink", first);
    mark("rmdir", first);
    mark("mkdir", first);
    mark("truncate", first);
    mark("ftruncate", function (fd) { var s = FS.getStream(fd); return s && s.path; });
    try {
      if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("IndexedDB is not available");
      FS.mount(IDBFS, {}, "/data");
      state.mounted = true;
    } catch (e) {
      state.error = String((e && e.message) || e);
      return;
    }
    addRunDependency("fd-storage");
    FS.syncfs(true, function (err) {
      if (err) {
        state.error = "IndexedDB could not be read: " + String((err && (err.message || err.name)) || err);
        state.mounted = false;
      } else {
        state.ok = true;
      }
      state.dirty = false;
      state.paths = {};
      removeRunDependency("fd-storage");
    });
  });

  // The copy (web_storage.h). Every change is asked of IndexedDB in this task, in one
  // transaction that is committed at once: no read of what it holds first, which would put
  // the writes a round trip later, after an unload. Transactions keep their order, so a new
  // copy need not wait for one under way. After a failure the whole folder is compared once.
  Module.fdFlush = function () {
    var s = Module.fdStorage;
    if (!s || !s.mounted || !s.dirty) return;
    if (s.retryAt && performance.now() < s.retryAt) return;  // refused lately: not every frame
    var db = IDBFS.dbs["/data"];
    var paths = s.paths;
    s.dirty = false;
    s.paths = {};
    var failed = false;
    var fail = function (err) {
      if (failed) return;
      failed = true;
      s.running--;
      s.dirty = true;  // still to be copied
      s.full = true;
      s.retryAt = performance.now() + 5000;
      var name = (err && (err.name || (err.target && err.target.error && err.target.error.name))) || "";
      _fd_storage_refused(/Quota/i.test(String(name) + String(err)) ? 1 : 0);
    };
    var done = function () {
      s.running--;
      s.retryAt = 0;
      _fd_storage_copied();
    };
    s.running++;
    if (s.full || !db) {
      FS.syncfs(false, function (err) {
        if (err) return fail(err);
        s.full = false;
        done();
      });
      return;
    }
    var tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      // Folders before what is in them, as IDBFS itself orders them.
      Object.keys(paths).sort().forEach(function (path) {
        var there = true;
        try { FS.stat(path); } catch (e) { there = false; }
        if (!there) return store.delete(path);
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) throw err;
          store.put(entry, path);
        });
      });
      tx.oncomplete = function () { if (!failed) done(); };
      tx.onerror = function (e) { fail(tx.error || (e && e.target && e.target.error) || e); e.preventDefault(); };
      tx.onabort = function () { fail(tx.error || new Error("the copy was aborted")); };
      if (tx.commit) tx.commit();
    } catch (e) {
      try { if (tx) tx.abort(); } catch (_) {}
      fail(e);
    }
  };
  // A page that unloads may show no visibility change first: copy what is left now.
  addEventListener("pagehide", function () { Module.fdFlush(); });
}
