#pragma once

#include <string>

namespace engine {

// What a save file's path holds, looked at without opening it: opening a FIFO waits for a writer
// that never comes, and a device is no file of ours.
enum class SaveFileKind { Missing, Regular, Directory, Other };
// The kind of `path` (a link is followed: it is the file it names that SQLite would open);
// *description names an Other ("a FIFO", "a socket", "a device").
SaveFileKind KindOfSaveFile(const std::string& path, std::string* description = nullptr);
// The first of `path`'s SQLite companions (-wal, -journal, -shm) that is there and is no regular
// file, or empty. SQLite opens them by itself, and would wait on a FIFO as on the main file.
std::string IrregularCompanion(const std::string& path, std::string* description);

// Moves a bad save file (and its log and journal, which belong to it) to
// "<path>.corrupt-<YYYYmmdd-HHMMSS>[-N]" beside it, never replacing anything; the stale
// shared-memory index is removed. *aside is the new name; false with *error set when it cannot.
bool MoveAside(const std::string& path, std::string* aside, std::string* error);

}  // namespace engine
