// A SQLite file layer for tests that behaves like a full disk on demand: while `full` is set,
// every write and every growth of the shared-memory file fails as SQLite's own layer fails
// when the disk has no room. Installed as the default layer for its lifetime.
#pragma once

#include <sqlite3.h>

#include <cstring>

// Sits between SQLite and the layer that was the default before, passing file calls on to it until
// a test sets the switch. The constructor copies that layer, replaces its open call and registers
// the copy as default; each file opened later gets a method table that forwards to the real file
// behind it. State is static because SQLite calls plain functions, so use one instance at a time,
// created before the database is opened.
class FullDiskVfs {
public:
  // Read on each write, truncation and shared-memory call, so a change also affects files that are
  // already open.
  static inline bool full = false;

  FullDiskVfs() {
    // The real layer must be looked up before this one is registered; afterwards the default would
    // be this layer, and Open would call itself.
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "full-disk";
    // SQLite allocates this many bytes for each open file, so there must be room for our File and,
    // right behind it, the real layer's own object.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = nullptr;
    vfs_.pNext = nullptr;
    vfs_.xOpen = Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDiskVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // The switch is static and would otherwise stay on for the next instance.
    full = false;
  }
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

private:
  struct File {
    // Must stay the first member: SQLite holds a pointer to it, which is cast back to File.
    sqlite3_file base;
    sqlite3_file* real;
  };
  static inline sqlite3_vfs* base_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  // One table serves all open files, because each wrapper finds the real file through its
  // argument. Every successful open fills it again.
  static inline sqlite3_io_methods methods_{};

  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    auto* file = reinterpret_cast<File*>(f);
    // The real file object lies directly after ours, in the extra space that szOsFile asked for.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->real, 0, static_cast<size_t>(base_->szOsFile));
    // The real layer is given its own base_ and not our copy, whose pAppData was cleared.
    const int rc = base_->xOpen(base_, name, file->real, flags, out);
    if (rc != SQLITE_OK || !file->real->pMethods) {
      // A null method table tells SQLite that there is nothing to close on this file.
      f->pMethods = nullptr;
      return rc;
    }
    // Every call goes to the real file; writes, truncation and shared memory check `full`.
    methods_ = *file->real->pMethods;
    methods_.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    // The wrappers pass on Real(f) and never f itself, since the real layer expects its own
    // structure behind the pointer.
    methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
      return Real(f)->pMethods->xRead(Real(f), p, n, o);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
      // The error comes before the real file is touched, so a refused write leaves no partial
      // data.
      return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), p, n, o);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return full ? SQLITE_FULL : Real(f)->pMethods->xTruncate(Real(f), size);
    };
    methods_.xSync = [](sqlite3_file* f, int flags) {
      return Real(f)->pMethods->xSync(Real(f), flags);
    };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return Real(f)->pMethods->xFileSize(Real(f), size);
    };
    methods_.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    methods_.xUnlock = [](sqlite3_file* f, int l) {
      return Real(f)->pMethods->xUnlock(Real(f), l);
    };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
      // A new shared-memory file needs room on the disk.
      if (full && extend) return SQLITE_IOERR_SHMSIZE;
      // With extend at zero the caller asks only for what already exists, which needs no new room,
      // so it passes even while the disk counts as full.
      return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
    };
    methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    methods_.xShmUnmap = [](sqlite3_file* f, int del) {
      return Real(f)->pMethods->xShmUnmap(Real(f), del);
    };
    methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
      return Real(f)->pMethods->xFetch(Real(f), o, n, p);
    };
    methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
      return Real(f)->pMethods->xUnfetch(Real(f), o, p);
    };
    f->pMethods = &methods_;
    return SQLITE_OK;
  }
};
