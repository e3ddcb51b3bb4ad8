/*
 * Implements a SQLite VFS that forwards calls to the default VFS and, for the files it tracks,
 * models what a disk would hold if the power went. Open ties a file to the Track of its path;
 * writes and truncations go straight to the real file and are also queued in the Track, and a
 * successful sync folds the queue into the durable image. Count numbers these operations and, at
 * the planned one, calls Cut, which rewrites the files from their Tracks and ends the process.
 * Plan, counter and Tracks are globals without locks, so the store's work must stay on one thread.
 */
#include "tests/reliability/CutVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace reliability {
namespace {

constexpr std::int64_t kPiece = 512;  // the unit a disk writes back

// Order matters: a later change may overlay an earlier one or cut it off, so changes are queued
// and applied as they were made.
struct Change {
  bool truncate = false;
  std::int64_t offset = 0;  // the write's offset, or the truncation's new size
  std::string bytes;
};

// What one path holds on the disk for sure, and what changed since.
struct Track {
  // False for a file created in this process and not yet synced: a drop then removes it instead of
  // leaving it empty.
  bool durableExists = false;
  std::string durable;
  std::vector<Change> pending;
};

// SQLite allocates szOsFile bytes and passes them around as a sqlite3_file*, so base must stay the
// first member for the cast in Of to hold.
struct CutFile {
  sqlite3_file base;
  Track* track;        // null for files nobody keeps (temporary ones)
  const char* path;    // the name SQLite opened it by (it outlives the file)
  sqlite3_file* real;  // the real VFS's file, in the memory right after this struct
};

CutPlan plan;
sqlite3_vfs* realVfs = nullptr;
std::uint64_t operations = 0;
// Keyed by the name SQLite opens, so two handles on one path share a Track. Entries are never
// erased, because open files hold plain pointers to them.
std::map<std::string, std::unique_ptr<Track>> tracks;

// Plays one change onto an image in memory. A write past the end fills the gap with zeros: 4 bytes
// at offset 16 on a 10-byte image give 20 bytes, with bytes 10 to 15 zero. Scatter needs this when
// the pieces before a surviving one were lost.
void Apply(const Change& change, std::string& image) {
  if (change.truncate) {
    image.resize(static_cast<std::size_t>(change.offset));
    return;
  }
  const auto end = static_cast<std::size_t>(change.offset) + change.bytes.size();
  if (image.size() < end) image.resize(end, '\0');
  std::memcpy(image.data() + change.offset, change.bytes.data(), change.bytes.size());
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only async-signal-safe calls would be stricter; the process is single-threaded and stops
// right after, so plain POSIX writes do.
void Rewrite(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  // A short write goes on from where it stopped.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// Crash skips the rewriting, since each write already went to the real file. The other kinds start
// every tracked file from its durable image. The map walks the paths in order and the generator is
// seeded from the plan, so the same seed over the same operations keeps the same pieces. Leaving
// by _exit runs no destructors or exit handlers, so SQLite cannot write again after the cut.
[[noreturn]] void Cut() {
  std::mt19937_64 random(plan.seed);
  std::bernoulli_distribution coin(0.5);
  if (plan.kind != CutKind::Crash) {
    for (const auto& [path, track] : tracks) {
      std::string image = track->durable;
      bool kept = track->durableExists;
      if (plan.kind == CutKind::Scatter) {
        for (const Change& change : track->pending) {
          if (change.truncate) {
            if (coin(random)) Apply(change, image), kept = true;
            continue;
          }
          // Piece by piece, on the disk's own boundaries.
          std::int64_t at = change.offset;
          // A write of 100 bytes at offset 500 ends at 600 and makes two pieces, 500 to 512 and
          // 512 to 600, each with its own toss of the coin.
          const std::int64_t end = change.offset + static_cast<std::int64_t>(change.bytes.size());
          while (at < end) {
            const std::int64_t pieceEnd = std::min(end, (at / kPiece + 1) * kPiece);
            if (coin(random)) {
              Apply({false, at, change.bytes.substr(static_cast<std::size_t>(at - change.offset),
                                                    static_cast<std::size_t>(pieceEnd - at))},
                    image);
              kept = true;
            }
            at = pieceEnd;
          }
        }
      }
      // A file that was never synced still exists if one piece or truncation of it survived;
      // otherwise the disk never had it and it goes.
      if (kept) {
        Rewrite(path, image);
      } else {
        ::unlink(path.c_str());
      }
    }
  }
  ::_exit(plan.exitStatus);
}

// Write, Truncate and Sync call this before they queue or forward anything, so with plan.at = 5
// the fifth operation does not happen and the first four have. Delete calls it once the removal is
// done.
void Count(const char* what, const std::string& path, std::int64_t offset, std::int64_t size) {
  ++operations;
  if (plan.trace) {
    std::fprintf(stderr, "cut-vfs: %llu %s %s %lld %lld\n", static_cast<unsigned long long>(operations), what,
                 path.c_str(), static_cast<long long>(offset), static_cast<long long>(size));
  }
  if (plan.at != 0 && operations == plan.at) Cut();
}

CutFile& Of(sqlite3_file* file) { return *reinterpret_cast<CutFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return Of(file).real; }

int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }

int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  return Real(file)->pMethods->xRead(Real(file), out, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  CutFile& cut = Of(file);
  if (cut.track) {
    Count("write", cut.path, offset, amount);
    // Copies the bytes, because SQLite may reuse its buffer as soon as the call returns.
    cut.track->pending.push_back({false, offset, std::string(static_cast<const char*>(data), static_cast<std::size_t>(amount))});
  }
  // The real file gets the write at once, so SQLite reads back its own data while the change is
  // still pending.
  return cut.real->pMethods->xWrite(cut.real, data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  CutFile& cut = Of(file);
  if (cut.track) {
    Count("truncate", cut.path, size, 0);
    cut.track->pending.push_back({true, size, {}});
  }
  return cut.real->pMethods->xTruncate(cut.real, size);
}

// Counted before the real sync, so a cut here still treats the pending changes as unsynced. They
// move into the durable image only when the real sync succeeded; after a failure they stay
// pending.
int Sync(sqlite3_file* file, int flags) {
  CutFile& cut = Of(file);
  if (cut.track) Count("sync", cut.path, 0, 0);
  const int rc = cut.real->pMethods->xSync(cut.real, flags);
  if (rc == SQLITE_OK && cut.track) {
    for (const Change& change : cut.track->pending) Apply(change, cut.track->durable);
    cut.track->pending.clear();
    cut.track->durableExists = true;
  }
  return rc;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) { return Real(file)->pMethods->xFileControl(Real(file), op, arg); }
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }
int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
  return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag); }

// Version 2: the shared-memory calls but no memory-mapped reads, so every read and write is
// seen here.
const sqlite3_io_methods kMethods = {
    2,         Close,    Read,        Write,  Truncate,    Sync,     FileSize,   Lock,     Unlock,
    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
    nullptr,   nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  CutFile& cut = Of(file);
  // SQLite calls xClose even after a failed xOpen if pMethods is set, so it stays null until the
  // real open has succeeded.
  cut.base.pMethods = nullptr;
  cut.real = reinterpret_cast<sqlite3_file*>(&cut + 1);
  cut.track = nullptr;
  cut.path = name;
  const bool kept = name != nullptr && (flags & SQLITE_OPEN_DELETEONCLOSE) == 0;
  std::error_code ec;
  // Asked before the real open, which may create the file: afterwards a new file would pass for
  // one already on the disk.
  const bool existed = kept && std::filesystem::exists(name, ec);
  const int rc = realVfs->xOpen(realVfs, name, cut.real, flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  cut.base.pMethods = &kMethods;
  if (kept) {
    std::unique_ptr<Track>& track = tracks[name];
    if (!track) {
      // First seen in this process: what is there now is on the disk already.
      track = std::make_unique<Track>();
      track->durableExists = existed;
      if (existed) track->durable = ReadAll(name);
    }
    cut.track = track.get();
  }
  return SQLITE_OK;
}

// Resets the Track in place, so open files keep a valid pointer, and a file made again under this
// name starts with nothing durable.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  const int rc = realVfs->xDelete(realVfs, name, syncDir);
  if (const auto found = tracks.find(name); rc == SQLITE_OK && found != tracks.end()) {
    // The removal may reach the disk before writes to other files that were not synced: a cut
    // right after it keeps the removal and loses those writes.
    *found->second = Track{};
    Count("remove", name, 0, 0);
  }
  return rc;
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return realVfs->xAccess(realVfs, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return realVfs->xFullPathname(realVfs, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void DlError(sqlite3_vfs*, int size, char* out) { realVfs->xDlError(realVfs, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return realVfs->xDlSym(realVfs, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return realVfs->xRandomness(realVfs, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return realVfs->xSleep(realVfs, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return realVfs->xGetLastError(realVfs, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

// Has static lifetime because SQLite keeps the pointer it is given at registration.
sqlite3_vfs vfs = {};

}  // namespace

bool CutVfs::Install(const CutPlan& wanted) {
  plan = wanted;
  sqlite3_initialize();
  // Looked up before registering: afterwards the default is this VFS itself, and calls would
  // forward to themselves without end. Install may therefore run only once per process.
  realVfs = sqlite3_vfs_find(nullptr);
  if (realVfs == nullptr) return false;
  vfs.iVersion = 2;
  // Room for CutFile and, right behind it, the real VFS's own file struct, where Open places
  // cut.real.
  vfs.szOsFile = static_cast<int>(sizeof(CutFile)) + realVfs->szOsFile;
  vfs.mxPathname = realVfs->mxPathname;
  vfs.zName = "power-cut";
  vfs.xOpen = Open;
  vfs.xDelete = Delete;
  vfs.xAccess = Access;
  vfs.xFullPathname = FullPathname;
  vfs.xDlOpen = DlOpen;
  vfs.xDlError = DlError;
  vfs.xDlSym = DlSym;
  vfs.xDlClose = DlClose;
  vfs.xRandomness = Randomness;
  vfs.xSleep = Sleep;
  vfs.xCurrentTime = CurrentTime;
  vfs.xGetLastError = GetLastError;
  vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  return sqlite3_vfs_register(&vfs, /*makeDflt=*/1) == SQLITE_OK;
}

std::uint64_t CutVfs::Operations() { return operations; }

// To cut after the work is done, a plan sets at to a number no run reaches, such as the largest
// 64-bit value: Count then never fires and the cut happens here, with whatever is still pending.
void CutVfs::CutIfPlanned() {
  if (plan.at != 0) Cut();
}

}  // namespace reliability
