// An SQLite file system for tests that behaves as a failing disk would: it passes every call
// to the real one, except that reads of a main database file from a given offset on, or writes,
// fail with the code the disk's driver would give, errno set as the kernel would set it.
#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace enginetest {

struct DiskFaults {
    int readFailures = 0;        // reads of a main database to fail; negative: all
    sqlite3_int64 readFrom = 0;  // only reads at or past this offset fail
    int writeFailures = 0;       // writes of any file to fail; negative: all
    int code = SQLITE_IOERR_READ;
    int sysErrno = EIO;
    int readsFailed = 0;
    int injectedErrno = 0;  // the errno of the last fault injected, as the kernel left it
    // Files under this folder cannot map their shared memory: a read-only mount without the
    // "-shm" file. "" for none.
    std::string noSharedMemoryUnder;
};

inline DiskFaults& Faults() {
    static DiskFaults faults;
    return faults;
}

namespace faulty_vfs_detail {

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool mainDb;
    bool noShm;
};

inline sqlite3_vfs*& Real() {
    static sqlite3_vfs* real = nullptr;
    return real;
}

inline bool Take(int& failures) {
    if (failures == 0) return false;
    if (failures > 0) --failures;
    return true;
}

inline sqlite3_file* R(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

inline int Close(sqlite3_file* f) {
    const int rc = R(f)->pMethods ? R(f)->pMethods->xClose(R(f)) : SQLITE_OK;
    return rc;
}
inline int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    DiskFaults& d = Faults();
    if (reinterpret_cast<File*>(f)->mainDb && off >= d.readFrom && Take(d.readFailures)) {
        ++d.readsFailed;
        errno = d.injectedErrno = d.sysErrno;
        return d.code;
    }
    return R(f)->pMethods->xRead(R(f), buf, n, off);
}
inline int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    DiskFaults& d = Faults();
    if (Take(d.writeFailures)) {
        errno = d.injectedErrno = d.sysErrno;
        return d.code;
    }
    return R(f)->pMethods->xWrite(R(f), buf, n, off);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return R(f)->pMethods->xTruncate(R(f), size);
}
inline int Sync(sqlite3_file* f, int flags) {
    return R(f)->pMethods->xSync(R(f), flags);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return R(f)->pMethods->xFileSize(R(f), size);
}
inline int Lock(sqlite3_file* f, int l) {
    return R(f)->pMethods->xLock(R(f), l);
}
inline int Unlock(sqlite3_file* f, int l) {
    return R(f)->pMethods->xUnlock(R(f), l);
}
inline int CheckReserved(sqlite3_file* f, int* out) {
    return R(f)->pMethods->xCheckReservedLock(R(f), out);
}
inline int FileControl(sqlite3_file* f, int op, void* arg) {
    return R(f)->pMethods->xFileControl(R(f), op, arg);
}
inline int SectorSize(sqlite3_file* f) {
    return R(f)->pMethods->xSectorSize(R(f));
}
inline int Device(sqlite3_file* f) {
    return R(f)->pMethods->xDeviceCharacteristics(R(f));
}
inline int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // As the real one answers when it can neither create nor open the file.
    if (reinterpret_cast<File*>(f)->noShm) return SQLITE_CANTOPEN;
    return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) {
    R(f)->pMethods->xShmBarrier(R(f));
}
inline int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return R(f)->pMethods->xShmUnmap(R(f), deleteFlag);
}
// No memory map: every page goes through Read, where the faults are.
inline int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
inline int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

inline const sqlite3_io_methods kMethods = {
    3,       Close,      Read,          Write,       Truncate,   Sync,   FileSize,
    Lock,    Unlock,     CheckReserved, FileControl, SectorSize, Device, ShmMap,
    ShmLock, ShmBarrier, ShmUnmap,      Fetch,       Unfetch,
};

inline int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const std::string& under = Faults().noSharedMemoryUnder;
    file->noShm = !under.empty() && name && std::string(name).starts_with(under);
    file->base.pMethods = nullptr;
    const int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
    if (file->real->pMethods) file->base.pMethods = &kMethods;
    return rc;
}
inline int Delete(sqlite3_vfs*, const char* name, int sync) {
    return Real()->xDelete(Real(), name, sync);
}
inline int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return Real()->xAccess(Real(), name, flags, out);
}
inline int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return Real()->xFullPathname(Real(), name, n, out);
}
inline void* DlOpen(sqlite3_vfs*, const char* name) {
    return Real()->xDlOpen(Real(), name);
}
inline void DlError(sqlite3_vfs*, int n, char* out) {
    Real()->xDlError(Real(), n, out);
}
inline void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return Real()->xDlSym(Real(), h, sym);
}
inline void DlClose(sqlite3_vfs*, void* h) {
    Real()->xDlClose(Real(), h);
}
inline int Randomness(sqlite3_vfs*, int n, char* out) {
    return Real()->xRandomness(Real(), n, out);
}
inline int Sleep(sqlite3_vfs*, int us) {
    return Real()->xSleep(Real(), us);
}
inline int CurrentTime(sqlite3_vfs*, double* out) {
    return Real()->xCurrentTime(Real(), out);
}
// What sqlite3_system_errno reports: the errno of the failed call.
inline int GetLastError(sqlite3_vfs*, int n, char* out) {
    if (Faults().injectedErrno != 0) return Faults().injectedErrno;
    return Real()->xGetLastError ? Real()->xGetLastError(Real(), n, out) : errno;
}
inline int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return Real()->xCurrentTimeInt64(Real(), out);
}

}  // namespace faulty_vfs_detail

// Installs the failing file system as SQLite's default for the life of the object; faults are
// cleared on both ends.
class FaultyDisk {
  public:
    FaultyDisk() {
        namespace d = faulty_vfs_detail;
        Faults() = {};
        d::Real() = sqlite3_vfs_find(nullptr);
        vfs_ = *d::Real();
        vfs_.iVersion = 2;
        vfs_.szOsFile = int(sizeof(d::File)) + d::Real()->szOsFile;
        vfs_.zName = "faulty-disk";
        vfs_.pNext = nullptr;
        vfs_.xOpen = d::Open;
        vfs_.xDelete = d::Delete;
        vfs_.xAccess = d::Access;
        vfs_.xFullPathname = d::FullPathname;
        vfs_.xDlOpen = d::DlOpen;
        vfs_.xDlError = d::DlError;
        vfs_.xDlSym = d::DlSym;
        vfs_.xDlClose = d::DlClose;
        vfs_.xRandomness = d::Randomness;
        vfs_.xSleep = d::Sleep;
        vfs_.xCurrentTime = d::CurrentTime;
        vfs_.xGetLastError = d::GetLastError;
        vfs_.xCurrentTimeInt64 = d::CurrentTimeInt64;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(faulty_vfs_detail::Real(), 1);
        Faults() = {};
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

  private:
    sqlite3_vfs vfs_{};
};

}  // namespace enginetest
