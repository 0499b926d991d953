// A settings file that is not a sound settings database must be kept (moved aside, never
// overwritten), reported, and replaced by a fresh store; a folder we cannot use is an error.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  EXPECT_EQ(code, SQLITE_OK) << (message != nullptr ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// A real store with enough entries to span many pages, checkpointed into the main file.
void WriteBigStore(const std::string& path) {
  auto store = SettingsStore::Open(path, nullptr);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
  ASSERT_TRUE(store->Flush());
}

std::vector<std::string> AsideFiles(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

class WarningCapture {
 public:
  WarningCapture() {
    id_ = engine::Log::AddListener([this](engine::LogType type, std::string_view message) {
      if (type == engine::LogType::Warning) warnings.emplace_back(message);
    });
  }
  ~WarningCapture() { engine::Log::RemoveListener(id_); }
  std::vector<std::string> warnings;

 private:
  int id_ = 0;
};

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  bool movedAside;                // false: the file is usable (or holds nothing) and is opened in place
  const char* keptKey = nullptr;  // a key the store must still hold (salvaged when moved aside)
  bool warnsInPlace = false;      // a file opened in place that is worth a warning all the same
};

std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

const DamageCase kCases[] = {
    {"garbage bytes", [](const std::string& p) { WriteBytes(p, RandomBytes(5000, 1)); }, true},
    {"a text file", [](const std::string& p) { WriteBytes(p, "CurrentLevel=3\nMoneyAmount=10\n"); }, true},
    {"a valid header then garbage",
     [](const std::string& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + RandomBytes(8176, 2)); }, true},
    {"a database truncated to half",
     [](const std::string& p) {
       WriteBigStore(p);
       fs::resize_file(p, fs::file_size(p) / 2);
     },
     true},
    {"a database truncated inside its header",
     [](const std::string& p) {
       WriteBigStore(p);
       fs::resize_file(p, 60);
     },
     true},
    {"a database with a zeroed page in the middle",
     [](const std::string& p) {
       WriteBigStore(p);
       std::string bytes = ReadBytes(p);
       std::fill(bytes.begin() + 4096 * 5, bytes.begin() + 4096 * 6, '\0');
       WriteBytes(p, bytes);
     },
     true},
    {"a database of other tables", [](const std::string& p) { Exec(p, "CREATE TABLE events(id, name);"); }, true},
    {"a settings table with a typed value column",
     [](const std::string& p) { Exec(p, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"); },
     true},
    {"a settings table without a primary key",
     [](const std::string& p) { Exec(p, "CREATE TABLE settings(key TEXT, value NOT NULL);"); }, true},
    {"a settings table with an extra column",
     [](const std::string& p) { Exec(p, "CREATE TABLE settings(key TEXT PRIMARY KEY, value NOT NULL, at);"); }, true},
    // SQLite reports a schema format number it does not know as a plain error, not as damage.
    {"a database with an unknown schema format",
     [](const std::string& p) {
       WriteBigStore(p);
       std::string bytes = ReadBytes(p);
       bytes[47] = 5;  // the schema format number, 1 to 4 in every file SQLite writes
       WriteBytes(p, bytes);
     },
     true},
    // SQLite opens a file of a write version it does not know read-only: nothing would be kept.
    {"a database with an unknown write version",
     [](const std::string& p) {
       WriteBigStore(p);
       std::string bytes = ReadBytes(p);
       bytes[18] = 3;
       WriteBytes(p, bytes);
     },
     true, "key399"},
    // The rows are sound but the key index lost them: lookups would miss every saved value.
    {"a database whose key index misses rows",
     [](const std::string& p) {
       // Few rows, so that the index is one leaf page and emptying it leaves no page unaccounted.
       Exec(p,
            "CREATE TABLE settings(key TEXT PRIMARY KEY, value NOT NULL);"
            "INSERT INTO settings VALUES('MoneyAmount', 120), ('CurrentLevel', 3);");
       sqlite3* db = nullptr;
       ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
       sqlite3_stmt* query = nullptr;
       sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_settings_1'", -1,
                          &query, nullptr);
       ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
       const int root = sqlite3_column_int(query, 0);
       sqlite3_finalize(query);
       sqlite3_close(db);
       std::string bytes = ReadBytes(p);
       ASSERT_GE(bytes.size(), size_t(root) * 4096);
       // An empty leaf index page: type 0x0a, no cells, content area at the page's end.
       std::string page(4096, '\0');
       page[0] = '\x0a';
       page[5] = '\x10';
       bytes.replace(size_t(root - 1) * 4096, 4096, page);
       WriteBytes(p, bytes);
     },
     true, "CurrentLevel"},
    // A log that SQLite would replay, of another page size than its file: only damage or a crafted
    // file has one, and SQLite would read past its page buffers while replaying it.
    {"a sound store beside a sound log of another page size",
     [](const std::string& p) {
       WriteBigStore(p);
       std::string log(32, '\0');
       const auto put = [&log](size_t at, uint32_t v) {
         for (int i = 0; i < 4; ++i) log[at + i] = static_cast<char>(v >> (24 - 8 * i));
       };
       put(0, 0x377f0683u);  // big-endian checksums
       put(4, 3007000);
       put(8, 512);  // the file's pages are 4096 bytes
       put(16, 0x12345678u);
       put(20, 0x9abcdef0u);
       uint32_t s0 = 0, s1 = 0;
       for (size_t i = 0; i < 24; i += 8) {
         const auto word = [&log](size_t at) {
           uint32_t v = 0;
           for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(log[at + k]);
           return v;
         };
         s0 += word(i) + s1;
         s1 += word(i + 4) + s0;
       }
       put(24, s0);
       put(28, s1);
       WriteBytes(p + "-wal", log);
     },
     true},
    {"a directory",
     [](const std::string& p) {
       fs::create_directory(p);
       WriteBytes(p + "/inside", "keep me");
     },
     true},
    // Nothing to keep, but the progress it held is gone: said so.
    {"an empty file", [](const std::string& p) { WriteBytes(p, ""); }, false, nullptr, true},
    {"a sound store", [](const std::string& p) { WriteBigStore(p); }, false, "key399"},
    // A log with a bad header or checksums holds no committed data; SQLite ignores it.
    {"a sound store beside a garbage log",
     [](const std::string& p) {
       WriteBigStore(p);
       WriteBytes(p + "-wal", RandomBytes(9000, 4));
     },
     false, "key0"},
    {"a sound store of the same shape made by hand",
     [](const std::string& p) {
       Exec(p, "CREATE TABLE settings(key TEXT PRIMARY KEY, value NOT NULL); INSERT INTO settings VALUES('a', 1);");
     },
     false, "a"},
};

TEST(CorruptFileTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
  for (const DamageCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("settings.db");
    c.make(path);
    const bool wasDirectory = fs::is_directory(path);
    const std::string before = wasDirectory ? std::string() : ReadBytes(path);

    WarningCapture capture;
    std::string error;
    auto store = SettingsStore::Open(path, &error);
    ASSERT_NE(store, nullptr) << error;

    // Whatever was there, the store now works and keeps what it is given.
    ASSERT_TRUE(store->SetInt("MoneyAmount", 25));
    store.reset();
    store = SettingsStore::Open(path, &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->GetInt("MoneyAmount"), 25);

    const std::vector<std::string> aside = AsideFiles(dir.Path());
    if (c.keptKey != nullptr) {
      EXPECT_TRUE(store->HasKey(c.keptKey));
    }
    if (!c.movedAside) {
      EXPECT_TRUE(aside.empty());
      EXPECT_EQ(capture.warnings.size(), c.warnsInPlace ? 1u : 0u);
      continue;
    }
    ASSERT_EQ(aside.size(), 1u);
    // The second open found a sound store: only the first one reported.
    ASSERT_EQ(capture.warnings.size(), 1u);
    const std::string& warning = capture.warnings[0];
    EXPECT_NE(warning.find(path), std::string::npos) << warning;
    EXPECT_NE(warning.find(aside[0]), std::string::npos) << warning;
    const std::string name = fs::path(aside[0]).filename().string();
    // settings.db.corrupt-YYYYmmdd-HHMMSS
    EXPECT_EQ(name.rfind("settings.db.corrupt-", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("settings.db.corrupt-20261223-062900").size()) << name;
    if (wasDirectory) {
      EXPECT_EQ(ReadBytes(aside[0] + "/inside"), "keep me");
    } else {
      EXPECT_TRUE(ReadBytes(aside[0]) == before) << "the damaged copy must be kept byte for byte";
    }
  }
}

// One flipped bit in the key index leaves every row readable: the rows come back in the fresh
// store, and the damaged file is still kept aside byte for byte.
TEST(CorruptFileTest, AFlippedBitInTheKeyIndexKeepsEveryValue) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    auto store = SettingsStore::Open(path, nullptr);
    ASSERT_NE(store, nullptr);
    store->SetInt("MoneyAmount", 36);
    store->SetInt("CurrentLevel", 6);
    store->SetString("DB_System.Int32_List", "{\"SizeStep\":2}");
    ASSERT_TRUE(store->Flush());
  }
  std::string bytes = ReadBytes(path);
  // The index holds the keys too; the table's row comes first in the file, the index's copy last.
  const size_t at = bytes.rfind("MoneyAmount");
  ASSERT_NE(at, std::string::npos);
  ASSERT_NE(at, bytes.find("MoneyAmount")) << "the key is in the file once only";
  bytes[at] ^= 0x02;
  WriteBytes(path, bytes);

  WarningCapture capture;
  auto store = SettingsStore::Open(path, nullptr);
  ASSERT_NE(store, nullptr);
  ASSERT_FALSE(store->MovedAsidePath().empty()) << "the damage went unseen";
  EXPECT_TRUE(ReadBytes(store->MovedAsidePath()) == bytes);
  EXPECT_EQ(store->GetInt("MoneyAmount"), 36);
  EXPECT_EQ(store->GetInt("CurrentLevel"), 6);
  EXPECT_EQ(store->GetString("DB_System.Int32_List"), "{\"SizeStep\":2}");
  EXPECT_EQ(store->Entries().size(), 3u);
  ASSERT_EQ(capture.warnings.size(), 1u);
  EXPECT_NE(capture.warnings[0].find("3 entries that still read"), std::string::npos) << capture.warnings[0];
  // What came back is in the file, not only in memory.
  store.reset();
  EXPECT_EQ(SettingsStore::Open(path, nullptr)->GetInt("CurrentLevel"), 6);
}

TEST(CorruptFileTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  std::vector<std::string> contents;
  for (int round = 0; round < 3; ++round) {
    contents.push_back("garbage round " + std::to_string(round) + RandomBytes(600, round + 10));
    WriteBytes(path, contents.back());
    auto store = SettingsStore::Open(path, nullptr);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->MovedAsidePath(), "");
  }
  const std::vector<std::string> aside = AsideFiles(dir.Path());
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> kept;
  for (const std::string& file : aside) kept.push_back(ReadBytes(file));
  std::sort(kept.begin(), kept.end());
  std::sort(contents.begin(), contents.end());
  EXPECT_TRUE(kept == contents);
}

TEST(CorruptFileTest, ALogOfTheDamagedFileMovesWithItAndDoesNotReachTheFreshStore) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  // A store whose last writes live only in its log, as a killed process leaves it.
  {
    auto store = SettingsStore::Open(path, nullptr);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->Flush());
    fs::copy_file(path, dir.File("main-copy"));
    ASSERT_TRUE(store->SetInt("FromLog", 1));
    fs::copy_file(path + "-wal", dir.File("wal-copy"));
  }
  fs::copy_file(dir.File("main-copy"), path, fs::copy_options::overwrite_existing);
  fs::copy_file(dir.File("wal-copy"), path + "-wal", fs::copy_options::overwrite_existing);
  // Now the main file turns to garbage while its log stays.
  WriteBytes(path, RandomBytes(4096, 3));

  auto store = SettingsStore::Open(path, nullptr);
  ASSERT_NE(store, nullptr);
  ASSERT_FALSE(store->MovedAsidePath().empty());
  EXPECT_FALSE(store->HasKey("FromLog"));
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_TRUE(fs::exists(store->MovedAsidePath() + "-wal"));
  EXPECT_TRUE(ReadBytes(store->MovedAsidePath() + "-wal") == ReadBytes(dir.File("wal-copy")));
}

TEST(CorruptFileTest, UnusableLocationsAreErrorsThatNameThem) {
  TempDir dir;
  WriteBytes(dir.File("plain-file"), "x");
  struct Case {
    std::string path;
    const char* why;
    const char* said = nullptr;  // in the message
  };
  // Opening any of these would wait for a writer for ever (a FIFO) or read no file of ours.
  fs::create_directory(dir.File("fifo"));
  ASSERT_EQ(mkfifo(dir.File("fifo/settings.db").c_str(), 0600), 0);
  fs::create_directory(dir.File("fifo-log"));
  WriteBytes(dir.File("fifo-log/settings.db"), "");
  ASSERT_EQ(mkfifo(dir.File("fifo-log/settings.db-wal").c_str(), 0600), 0);
  fs::create_directory(dir.File("device"));
  fs::create_symlink("/dev/zero", dir.File("device/settings.db"));
  const Case cases[] = {
      {dir.File("missing-folder/settings.db"), "folder does not exist"},
      {dir.File("plain-file/settings.db"), "parent is a file"},
      {"/proc/settings.db", "folder is not writable"},
      {dir.File("fifo/settings.db"), "a FIFO in its place", "is a FIFO"},
      {dir.File("fifo-log/settings.db"), "a FIFO as its log", "settings.db-wal is a FIFO"},
      {dir.File("device/settings.db"), "a device in its place", "is a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    EXPECT_EQ(SettingsStore::Open(c.path, &error), nullptr);
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    if (c.said != nullptr) {
      EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
  }
}

// Root writes through file modes, so there the file is made immutable instead (where allowed).
bool MakeUnwritable(const std::string& path) {
  if (geteuid() != 0) return chmod(path.c_str(), 0444) == 0;
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags |= FS_IMMUTABLE_FL;
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

void MakeWritable(const std::string& path) {
  chmod(path.c_str(), 0644);
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  close(fd);
}

TEST(CorruptFileTest, AReadOnlyFileIsAnErrorNotDamage) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    auto store = SettingsStore::Open(path, nullptr);
    ASSERT_NE(store, nullptr);
    store->SetInt("MoneyAmount", 10);
  }
  if (!MakeUnwritable(path)) GTEST_SKIP() << "cannot make a file unwritable here";
  std::string error;
  auto store = SettingsStore::Open(path, &error);
  MakeWritable(path);
  EXPECT_EQ(store, nullptr);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_TRUE(AsideFiles(dir.Path()).empty());
}

// A crafted file's schema runs nothing: its triggers stay off and its values stay data.
TEST(CorruptFileTest, TriggersAFileCarriesNeverRun) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    auto store = SettingsStore::Open(path, nullptr);
    ASSERT_NE(store, nullptr);
    store->SetInt("MoneyAmount", 10);
  }
  Exec(path,
       "CREATE TRIGGER injected AFTER UPDATE ON settings BEGIN "
       "INSERT OR REPLACE INTO settings(key, value) VALUES('Injected', 12345); END;"
       "CREATE TRIGGER injected_insert AFTER INSERT ON settings BEGIN "
       "UPDATE settings SET value = 0 WHERE key = 'MoneyAmount'; END;");
  auto store = SettingsStore::Open(path, nullptr);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->SetInt("MoneyAmount", 20));
  ASSERT_TRUE(store->SetInt("CurrentLevel", 3));
  EXPECT_FALSE(store->HasKey("Injected"));
  EXPECT_EQ(store->GetInt("MoneyAmount"), 20);
  EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
}

TEST(DataFolderTest, CreatesNestedFoldersAndRejectsUnusableOnes) {
  TempDir dir;
  std::string error;
  const std::string nested = dir.File("a/b/tidebreak");
  ASSERT_TRUE(engine::EnsureDataFolder(nested, &error)) << error;
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(fs::is_empty(nested)) << "the write probe must not stay behind";
  EXPECT_TRUE(engine::EnsureDataFolder(nested, &error)) << "an existing folder is fine";
  // A probe left by a start that was killed half-way is cleared; other files stay.
  WriteBytes(nested + "/.write-probe-Ab12Cd", "ok");
  WriteBytes(nested + "/settings.db", "");
  ASSERT_TRUE(engine::EnsureDataFolder(nested, &error)) << error;
  EXPECT_FALSE(fs::exists(nested + "/.write-probe-Ab12Cd"));
  EXPECT_TRUE(fs::exists(nested + "/settings.db"));

  WriteBytes(dir.File("plain-file"), "x");
  const std::string bad[] = {dir.File("plain-file"), dir.File("plain-file/sub"), "/proc/tidebreak-data", "/proc"};
  for (const std::string& folder : bad) {
    SCOPED_TRACE(folder);
    error.clear();
    EXPECT_FALSE(engine::EnsureDataFolder(folder, &error));
    EXPECT_NE(error.find(folder), std::string::npos) << error;
  }
  EXPECT_FALSE(engine::EnsureDataFolder("", &error));
  EXPECT_FALSE(error.empty());
}

TEST(DataFolderTest, DefaultFolderFollowsXdgThenHome) {
  const char* savedData = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string keepData = savedData != nullptr ? savedData : "";
  const std::string keepHome = savedHome != nullptr ? savedHome : "";

  setenv("XDG_DATA_HOME", "/data/home", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(engine::DefaultDataFolder(), "/data/home/tidebreak");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(engine::DefaultDataFolder(), "/home/player/.local/share/tidebreak");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(engine::DefaultDataFolder(), "/home/player/.local/share/tidebreak");

  if (savedData != nullptr) setenv("XDG_DATA_HOME", keepData.c_str(), 1);
  if (savedHome != nullptr)
    setenv("HOME", keepHome.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
