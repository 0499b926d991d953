// A writer process is killed with SIGKILL at random moments; every write it acknowledged must be
// in the store that the next process opens, and the file must stay sound.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "engine/storage/SettingsStore.h"

namespace {

using engine::SettingsStore;

// Runs in the forked child: counts up from the stored value, one acknowledgement per finished
// pair of writes, with a checkpoint now and then so that kills land in those too.
[[noreturn]] void WriteForever(const std::string& path, int ackFd) {
  std::string error;
  auto store = SettingsStore::Open(path, &error);
  if (store == nullptr) _exit(3);
  for (long long i = store->GetInt("n", 0) + 1;; ++i) {
    if (!store->SetInt("n", static_cast<int>(i))) _exit(4);
    if (!store->SetString("s", std::to_string(i))) _exit(4);
    if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
    if (i % 37 == 0 && !store->Flush()) _exit(6);
  }
}

// Reads acknowledgements until `wanted` arrived or the pipe closed; returns the last one seen.
long long ReadAcks(int fd, int wanted, long long last, std::string* pending) {
  int seen = 0;
  char buffer[4096];
  while (wanted < 0 || seen < wanted) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    pending->append(buffer, static_cast<size_t>(got));
    while (pending->size() >= sizeof(long long)) {
      std::memcpy(&last, pending->data(), sizeof last);
      pending->erase(0, sizeof last);
      ++seen;
    }
  }
  return last;
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
      verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return verdict;
}

TEST(SettingsCrashTest, AcknowledgedWritesSurviveSigkill) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> ackCount(0, 150);
  std::uniform_int_distribution<int> extraMicros(0, 600);

  long long known = 0;  // the value the store was last seen to hold
  int roundsKilledBeforeAnyAck = 0;
  const int rounds = 60;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteForever(path, fds[1]);
    }
    close(fds[1]);

    // Kill after a random number of acknowledged writes plus a random bit more: in the middle of
    // a write, a checkpoint, or (with no acks) of opening the file.
    std::string pending;
    const int wanted = ackCount(random);
    long long acked = ReadAcks(fds[0], wanted, -1, &pending);
    usleep(static_cast<useconds_t>(extraMicros(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    acked = ReadAcks(fds[0], -1, acked, &pending);  // what the child acknowledged before dying
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with status " << status;
    ASSERT_TRUE(pending.empty()) << "torn acknowledgement";

    if (std::filesystem::exists(path)) {
      ASSERT_EQ(IntegrityCheck(path), "ok");
    } else {
      ASSERT_LT(acked, 0) << "acknowledged writes but left no file";
    }
    std::string error;
    auto store = SettingsStore::Open(path, &error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_EQ(store->MovedAsidePath(), "") << "a sound file was taken for a damaged one";

    // The pair (n, s) is written n first; an unacknowledged pair may have landed whole or half.
    const long long last = acked >= 0 ? acked : known;
    if (acked < 0) ++roundsKilledBeforeAnyAck;
    const long long n = store->GetInt("n", 0);
    const long long s = std::stoll(store->GetString("s", "0"));
    const bool sound = (n == last && s == last) || (n == last + 1 && (s == last || s == last + 1));
    ASSERT_TRUE(sound) << "last acknowledged " << last << ", store holds n=" << n << " s=" << s;
    known = n;
  }
  // The rounds did real work: the counter moved on by more than one per round.
  EXPECT_GT(known, rounds);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
  }
  RecordProperty("roundsKilledBeforeAnyAck", roundsKilledBeforeAnyAck);
}

}  // namespace
