#pragma once
// A SQLite VFS for power-cut tests, as SQLite tests itself: it passes every call to the real
// file system and remembers, per file, what the disk is sure to hold (the contents at the last
// sync) and the writes and truncations made since. At a chosen operation it simulates the cut:
// each file is put back to what the disk would hold afterwards, and the process ends at once.
//
//   Crash    every write survives (the operating system had them): what a killed process leaves
//   Drop     nothing since the last sync survives
//   Scatter  each 512-byte piece of each unsynced write survives or not, at random, and so does
//            each unsynced truncation: a disk that wrote back part of its cache in any order
//
// The shared-memory index (-shm) is not tracked: SQLite rebuilds it from the -wal when the
// first connection opens the database, so nothing it holds outlives a cut.
#include <cstdint>

namespace reliability {

enum class CutKind { Crash, Drop, Scatter };

struct CutPlan {
  std::uint64_t at = 0;  // the operation (write, truncation, sync or removal; from 1) cut before; 0: never
  CutKind kind = CutKind::Drop;
  std::uint64_t seed = 1;  // the pieces Scatter keeps
  int exitStatus = 86;     // the process's exit status at the cut
  bool trace = false;      // print every operation on stderr
};

class CutVfs {
 public:
  // Registers the VFS over the default one and makes it the default, so every database the
  // process opens goes through it. False when SQLite has no default VFS.
  static bool Install(const CutPlan& plan);
  // Writes, truncations, syncs and removals of tracked files so far.
  static std::uint64_t Operations();
  // Cuts now if a cut was planned and its operation never came: the power goes soon after the
  // program ended, taking what it left unsynced.
  static void CutIfPlanned();
};

}  // namespace reliability
