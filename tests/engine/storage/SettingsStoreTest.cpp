#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "engine/storage/Settings.h"

namespace {

using engine::SettingsStore;

TEST(SettingsStoreTest, IntsAndTextsKeepTheirTypes) {
  TempDir dir;
  std::string error;
  auto store = SettingsStore::Open(dir.File("settings.db"), &error);
  ASSERT_NE(store, nullptr) << error;

  // For a key that was never written, each getter hands back the caller's own default, so the same
  // key gives 7 as an int and "none" as a text.
  EXPECT_FALSE(store->HasKey("MoneyAmount"));
  EXPECT_EQ(store->GetInt("MoneyAmount", 7), 7);
  EXPECT_EQ(store->GetString("MoneyAmount", "none"), "none");

  ASSERT_TRUE(store->SetInt("MoneyAmount", 10));
  ASSERT_TRUE(store->SetString("DB_System.Int32_List", "{\"A\":3}"));
  EXPECT_TRUE(store->HasKey("MoneyAmount"));
  EXPECT_EQ(store->GetInt("MoneyAmount", 7), 10);
  EXPECT_EQ(store->GetString("DB_System.Int32_List"), "{\"A\":3}");

  // Reading the other type gives the default, even for a text that looks like a number.
  ASSERT_TRUE(store->SetString("Digits", "42"));
  EXPECT_EQ(store->GetInt("Digits", -1), -1);
  EXPECT_EQ(store->GetString("MoneyAmount", "d"), "d");

  // Overwriting changes the type with the value.
  ASSERT_TRUE(store->SetInt("Digits", 42));
  EXPECT_EQ(store->GetInt("Digits", -1), 42);
  EXPECT_EQ(store->GetString("Digits", "d"), "d");

  // Extremes and odd texts round-trip.
  ASSERT_TRUE(store->SetInt("Min", INT_MIN));
  ASSERT_TRUE(store->SetInt("Max", INT_MAX));
  EXPECT_EQ(store->GetInt("Min"), INT_MIN);
  EXPECT_EQ(store->GetInt("Max"), INT_MAX);
  // The length 4 is explicit because the literal holds a NUL: built from the pointer alone, the
  // string would end after "a". The last byte, 0xff, is not valid UTF-8, so the text must come
  // back as raw bytes.
  const std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(store->SetString("Binary", binary));
  EXPECT_EQ(store->GetString("Binary"), binary);
  ASSERT_TRUE(store->SetString("Empty", ""));
  EXPECT_TRUE(store->HasKey("Empty"));
  // A stored empty text is a value, so the default "d" must not replace it.
  EXPECT_EQ(store->GetString("Empty", "d"), "");
}

TEST(SettingsStoreTest, KeysAreDataNotSql) {
  TempDir dir;
  auto store = SettingsStore::Open(dir.File("settings.db"), nullptr);
  ASSERT_NE(store, nullptr);
  // Quotes and brackets would break out of a statement pasted together from text. The last key
  // passes its length, 10, to keep the NUL inside it.
  const std::string hostile[] = {"'; DROP TABLE settings; --", "\" OR 1=1 --", "key) VALUES('x',1);--", std::string(),
                                 std::string("nul\0inside", 10)};
  int value = 1;
  // The keys get the values 1 to 5 in order, so in the second loop a key that overwrote another
  // would show up as a wrong number.
  for (const std::string& key : hostile) ASSERT_TRUE(store->SetInt(key, value++));
  value = 1;
  for (const std::string& key : hostile) EXPECT_EQ(store->GetInt(key), value++) << key;
  EXPECT_EQ(store->Entries().size(), std::size(hostile));
  // An empty key and a missing one differ: the empty key is an entry of its own.
  ASSERT_TRUE(store->DeleteKey(std::string_view()));
  EXPECT_FALSE(store->HasKey(""));
  EXPECT_TRUE(store->HasKey(hostile[0]));
}

TEST(SettingsStoreTest, DeleteKeyAndDeleteAll) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    auto store = SettingsStore::Open(path, nullptr);
    ASSERT_NE(store, nullptr);
    store->SetInt("FirstEverSet", 1);
    store->SetInt("CurrentLevel", 3);
    store->SetString("Name", "tide");
    ASSERT_TRUE(store->DeleteKey("CurrentLevel"));
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
    EXPECT_TRUE(store->HasKey("FirstEverSet"));
    // Deleting a key that does not exist counts as success, so callers need not check HasKey
    // first.
    ASSERT_TRUE(store->DeleteKey("NeverThere"));
  }
  {
    auto store = SettingsStore::Open(path, nullptr);
    ASSERT_NE(store, nullptr);
    // This store was opened after the first one closed, so the deletion itself must have reached
    // the file.
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
    EXPECT_EQ(store->GetInt("FirstEverSet"), 1);
    ASSERT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->Entries().empty());
    // The store stays usable after deleting everything.
    ASSERT_TRUE(store->SetInt("FirstEverSet", 1));
  }
  // A third open shows that DeleteAll was permanent: only the entry written after it remains, and
  // "Name" is gone.
  auto store = SettingsStore::Open(path, nullptr);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_FALSE(store->HasKey("Name"));
}

TEST(SettingsStoreTest, FlushMovesTheLogIntoTheDatabaseFile) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  // This store stays open to the end of the test. SQLite folds the log into the main file when the
  // last connection closes, which would hide whether Flush did it.
  auto store = SettingsStore::Open(path, nullptr);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->SetInt("MoneyAmount", 10));
  // Written, but so far only in the log: the main file alone does not have it.
  ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
  // Only the main file is copied, without its "-wal" companion, so a store opened on the copy sees
  // just what has already left the log.
  std::filesystem::copy_file(path, dir.File("before.db"));
  auto before = SettingsStore::Open(dir.File("before.db"), nullptr);
  ASSERT_NE(before, nullptr);
  EXPECT_FALSE(before->HasKey("MoneyAmount"));

  ASSERT_TRUE(store->Flush());
  // Length zero means that Flush also truncated the log. A checkpoint that only copied the pages
  // would leave the file at its old size.
  EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
  std::filesystem::copy_file(path, dir.File("after.db"));
  auto after = SettingsStore::Open(dir.File("after.db"), nullptr);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetInt("MoneyAmount"), 10);
}

TEST(SettingsStoreTest, EntriesListsTypedValuesByKey) {
  auto store = SettingsStore::OpenInMemory();
  ASSERT_NE(store, nullptr);
  // Inserted as b, then a, so the order checked below comes from sorting by key and not from
  // insertion.
  store->SetString("b", "text");
  store->SetInt("a", -5);
  const auto entries = store->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_TRUE(entries[0].isInt);
  EXPECT_EQ(entries[0].intValue, -5);
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_FALSE(entries[1].isInt);
  EXPECT_EQ(entries[1].text, "text");
}

// A batch's writes are read at once, reach the file only at its end, and a batch left without a
// commit (an inner one included) drops every change it made.
TEST(SettingsStoreTest, ABatchIsWrittenWholeOrNotAtAll) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  auto store = SettingsStore::Open(path, nullptr);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->SetInt("MoneyAmount", 300));
  const auto inFile = [&path](const char* key) { return SettingsStore::Open(path, nullptr)->GetInt(key, -1); };
  {
    engine::SettingsTransaction purchase(*store);
    ASSERT_TRUE(store->SetInt("MoneyAmount", 100));
    ASSERT_TRUE(store->SetInt("SizeStep", 1));
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("MoneyAmount"), 100);
    EXPECT_EQ(store->Entries().size(), 2u);
    EXPECT_EQ(inFile("MoneyAmount"), 300) << "written before the batch ended";
    {
      engine::SettingsTransaction inner(*store);
      ASSERT_TRUE(store->DeleteKey("SizeStep"));
    }  // dropped: drops the outer batch too
    EXPECT_FALSE(purchase.Commit()) << "an inner batch dropped it";
  }
  EXPECT_EQ(store->GetInt("MoneyAmount"), 300);
  EXPECT_FALSE(store->HasKey("SizeStep"));
  {
    engine::SettingsTransaction purchase(*store);
    store->SetInt("MoneyAmount", 100);
    store->SetInt("SizeStep", 1);
    EXPECT_TRUE(purchase.Commit());
  }
  EXPECT_FALSE(store->HasUnsavedWrites());
  EXPECT_EQ(inFile("MoneyAmount"), 100);
  EXPECT_EQ(inFile("SizeStep"), 1);
}

TEST(SettingsFacadeTest, UsesMemoryUntilAStoreIsSetAndBackAfter) {
  // A null pointer selects the in-memory store. Clearing it removes anything left there earlier in
  // the same process.
  engine::Settings::Use(nullptr);
  engine::Settings::DeleteAll();
  engine::Settings::SetInt("UsingVibrations", 1);
  EXPECT_EQ(engine::Settings::GetInt("UsingVibrations"), 1);

  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    auto store = SettingsStore::Open(path, nullptr);
    ASSERT_NE(store, nullptr);
    engine::Settings::Use(store.get());
    EXPECT_EQ(&engine::Settings::Store(), store.get());
    // Switching stores copies nothing: the value set in memory is not visible through the file
    // store.
    EXPECT_FALSE(engine::Settings::HasKey("UsingVibrations"));
    engine::Settings::SetInt("MoneyAmount", 10);
    engine::Settings::SetString("DB_System.Int32_List", "{}");
    engine::Settings::DeleteKey("Nothing");
    engine::Settings::Save();
    // Must come before the closing brace, which destroys the store; the facade would otherwise
    // keep pointing at a dead object.
    engine::Settings::Use(nullptr);
  }
  // Back on the in-memory store, which kept its value.
  EXPECT_EQ(engine::Settings::GetInt("UsingVibrations"), 1);
  EXPECT_FALSE(engine::Settings::HasKey("MoneyAmount"));

  // Read directly from a new store, not through the facade, to show that the facade's writes went
  // to the file.
  auto reopened = SettingsStore::Open(path, nullptr);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("MoneyAmount"), 10);
  EXPECT_EQ(reopened->GetString("DB_System.Int32_List"), "{}");
  engine::Settings::DeleteAll();
}

}  // namespace
