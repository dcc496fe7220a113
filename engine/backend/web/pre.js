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
    var state = { ok: false, mounted: false, error: "", dirty: false, flushing: false };
    Module.fdStorage = state;
    FS.mkdir("/data");
    var under = function (path) {
      return typeof path === "string" && (path === "/data" || path.indexOf("/data/") === 0);
    };
    var mark = function (name, pathOf) {
      var f = FS[name];
      FS[name] = function () {
        if (under(pathOf.apply(null, arguments))) state.dirty = true;
        return f.apply(FS, arguments);
      };
    };
    var first = function (p) { return p; };
    mark("write", function (stream) { return stream && stream.path; });
    mark("rename", first);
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
      removeRunDependency("fd-storage");
    });
  });
}
