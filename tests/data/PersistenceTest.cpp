#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <string>
#include <vector>

#include "TempSettings.h"
#include "data/DataBankSaver.h"
#include "data/IntScriptableData.h"
#include "data/PlayerInt.h"
#include "data/ScriptableDataExtension.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace {

using Saver = DataBankSaver<int>;
const std::string kSaveKey = "DB_System.Int32_List";

// Ends the saver's current session the way the app does, and readies the next one.
void QuitAndRelaunch(TempSettings& settings) {
  engine::Application::NotifyQuit();
  engine::Application::ClearQuitRequest();
  settings.Relaunch();
}

TEST(PlayerIntTest, LoadsItsDefaultOrTheStoredValueAndWritesEveryChange) {
  TempSettings settings;
  PlayerInt absent("pi.absent", 4);
  EXPECT_EQ(absent.value, 4);
  EXPECT_FALSE(engine::Settings::HasKey("pi.absent"));

  absent.Set(9);
  settings.Relaunch();
  PlayerInt again("pi.absent", 4);
  EXPECT_EQ(static_cast<int>(again), 9);
  EXPECT_EQ(again.ToString(), "9");
  EXPECT_TRUE(again == PlayerInt("pi.absent", 0));
  EXPECT_FALSE(again == PlayerInt("pi.other", 9));
  EXPECT_EQ(std::hash<PlayerInt>{}(again), std::hash<std::string>{}("pi.absent"));

  engine::Settings::SetString("pi.text", "12");  // a text entry reads as the default
  EXPECT_EQ(PlayerInt("pi.text", 2).value, 2);
}

// Writes a raw SQL value under `key` through a second connection, as a damaged or hand-edited file
// would hold it; returns the stored type of `key` afterwards ("" when absent).
std::string StoreRaw(const TempSettings& settings, const std::string& key, const char* sqlValue) {
  sqlite3* db = nullptr;
  std::string type;
  if (sqlite3_open((settings.Dir() / "settings.db").string().c_str(), &db) == SQLITE_OK) {
    if (sqlValue != nullptr) {
      const std::string sql = "INSERT OR REPLACE INTO settings(key, value) VALUES('" + key + "', " + sqlValue + ")";
      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value) || ':' || quote(value) FROM settings WHERE key = ?1", -1, &statement,
                       nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return type;
}

TEST(PlayerIntTest, AStoredValueOfTheWrongTypeIsKeptAsideWithAWarning) {
  TempSettings settings;
  struct Case {
    const char* sql;
    const char* kept;  // typeof:quote of the copy under "<key>.corrupt"
  };
  const Case cases[] = {
      {"'abc'", "text:'abc'"},     {"1.5", "real:1.5"},
      {"x'00ff'", "blob:X'00FF'"}, {"1099511627776", "integer:1099511627776"},  // beyond int
      {"'12'", "text:'12'"},                                                    // a number as text is still text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const std::string key = "pi.damaged";
    StoreRaw(settings, key + ".corrupt", nullptr);
    StoreRaw(settings, key, c.sql);
    std::vector<std::string> warnings;
    const int id = engine::Log::AddListener([&](engine::LogType type, std::string_view m) {
      if (type == engine::LogType::Warning) warnings.emplace_back(m);
    });
    PlayerInt money(key, 10);
    engine::Log::RemoveListener(id);
    EXPECT_EQ(money.value, 10);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(key), std::string::npos) << warnings[0];
    money.Set(0);  // what the binding writes back
    EXPECT_EQ(StoreRaw(settings, key + ".corrupt", nullptr), c.kept);
    EXPECT_EQ(StoreRaw(settings, key, nullptr), "integer:0");
  }

  // Unusual but well-typed values are the player's and stay as they are.
  for (const char* sql : {"-5", "2147483647", "-2147483648"}) {
    StoreRaw(settings, "pi.odd", sql);
    PlayerInt odd("pi.odd", 10);
    EXPECT_EQ(std::to_string(odd.value), sql);
    EXPECT_EQ(StoreRaw(settings, "pi.odd.corrupt", nullptr), "");
  }
}

TEST(SaverTest, KeyTextIsFixed) { EXPECT_EQ(Saver::DataBankSaveKey(), kSaveKey); }

TEST(SaverTest, RoundTripThroughARealFileAndAFocusLoss) {
  TempSettings settings;
  engine::Settings::SetString(kSaveKey, R"({"sv.A":3,"sv.kept":8})");
  DataProvider<int>::SetValue("sv.A", 0);  // as a seed would

  Saver::RegisterKeyForPersistence("sv.A");
  EXPECT_TRUE(Saver::IsInitialized());
  EXPECT_EQ(DataProvider<int>::GetValue("sv.A"), 3);
  EXPECT_EQ(engine::Settings::GetString(kSaveKey), R"({"sv.A":3,"sv.kept":8})");  // nothing written yet

  DataProvider<int>::SetValue("sv.A", 4);
  engine::Application::NotifyFocus(true);  // gaining focus writes nothing
  EXPECT_EQ(engine::Settings::GetString(kSaveKey), R"({"sv.A":3,"sv.kept":8})");
  engine::Application::NotifyFocus(false);
  engine::Application::NotifyFocus(true);

  // A new launch reads what the focus loss flushed to the file; unregistered saved keys survive.
  settings.Relaunch();
  EXPECT_EQ(engine::Settings::GetString(kSaveKey), R"({"sv.A":4,"sv.kept":8})");

  // A key enters the table at its first change after registration.
  DataProvider<int>::SetValue("sv.B", 1);
  Saver::RegisterKeyForPersistence("sv.B");
  EXPECT_EQ(Saver::KeysToPersist().count("sv.B"), 0u);
  DataProvider<int>::SetValue("sv.B", 2);
  QuitAndRelaunch(settings);
  EXPECT_FALSE(Saver::IsInitialized());
  EXPECT_EQ(engine::Settings::GetString(kSaveKey), R"({"sv.A":4,"sv.B":2,"sv.kept":8})");

  // After the quit the saver is idle: a focus loss writes nothing.
  engine::Settings::DeleteKey(kSaveKey);
  engine::Application::NotifyFocus(false);
  engine::Application::NotifyFocus(true);
  EXPECT_FALSE(engine::Settings::HasKey(kSaveKey));
}

TEST(SaverTest, NothingRegisteredWritesNothing) {
  TempSettings settings;
  ASSERT_FALSE(Saver::IsInitialized());
  engine::Application::NotifyFocus(false);
  engine::Application::NotifyFocus(true);
  EXPECT_FALSE(engine::Settings::HasKey(kSaveKey));
}

TEST(SaverTest, UnreadableTextIsKeptAndTheTableStartsEmpty) {
  struct Case {
    const char* saved;
    bool corrupt;
  };
  const Case cases[] = {
      {"null", false},
      {"{}", false},
      {"{\"sv.c\":", true},
      {"[1,2]", true},
      {"{\"sv.c\":\"three\"}", true},
      {"{\"sv.c\":1.5}", true},
      {"{\"sv.c\":4294967296}", true},
      {"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    TempSettings settings;
    engine::Settings::SetString(kSaveKey, c.saved);
    std::vector<std::string> warnings;
    const int id = engine::Log::AddListener([&](engine::LogType type, std::string_view m) {
      if (type == engine::LogType::Warning) warnings.emplace_back(m);
    });
    DataProvider<int>::SetValue("sv.c", 7);
    Saver::RegisterKeyForPersistence("sv.c");
    engine::Log::RemoveListener(id);

    EXPECT_EQ(DataProvider<int>::GetValue("sv.c"), 7);
    EXPECT_TRUE(Saver::KeysToPersist().empty());
    EXPECT_EQ(warnings.size(), c.corrupt ? 1u : 0u);
    EXPECT_EQ(engine::Settings::HasKey(kSaveKey + ".corrupt"), c.corrupt);
    if (c.corrupt) {
      EXPECT_EQ(engine::Settings::GetString(kSaveKey + ".corrupt"), c.saved);
    }

    // The next save replaces the entry, the copy stays.
    QuitAndRelaunch(settings);
    EXPECT_EQ(engine::Settings::GetString(kSaveKey), "{}");
    if (c.corrupt) {
      EXPECT_EQ(engine::Settings::GetString(kSaveKey + ".corrupt"), c.saved);
    }
  }
}

// Values JSON cannot hold exactly must cost at most themselves, never the rest of the table.
TEST(SaverTest, UnsavableValuesNeverLoseTheTable) {
  using FloatSaver = DataBankSaver<float>;
  using TextSaver = DataBankSaver<std::string>;
  const std::string floatKey = FloatSaver::DataBankSaveKey();
  {
    // Beyond float's range reads as infinity, which would be written back as null.
    TempSettings settings;
    engine::Settings::SetString(floatKey, R"({"sv.f":1e39,"sv.g":2.5})");
    FloatSaver::RegisterKeyForPersistence("sv.f");
    EXPECT_EQ(engine::Settings::GetString(floatKey + ".corrupt"), R"({"sv.f":1e39,"sv.g":2.5})");
    FloatSaver::Forget();
  }
  {
    TempSettings settings;
    engine::Settings::SetString(floatKey, R"({"sv.g":2.5})");
    FloatSaver::RegisterKeyForPersistence("sv.f");
    DataProvider<float>::SetValue("sv.f", std::numeric_limits<float>::quiet_NaN());
    QuitAndRelaunch(settings);
    EXPECT_EQ(engine::Settings::GetString(floatKey), R"({"sv.g":2.5})");
    FloatSaver::RegisterKeyForPersistence("sv.f");
    EXPECT_FALSE(engine::Settings::HasKey(floatKey + ".corrupt"));
    EXPECT_EQ(FloatSaver::KeysToPersist().at("sv.g"), 2.5f);
    FloatSaver::Forget();
  }
  {
    // Bytes that are not UTF-8 used to throw out of the focus-loss save.
    TempSettings settings;
    TextSaver::RegisterKeyForPersistence("sv.s");
    DataProvider<std::string>::SetValue("sv.s", "ab\xff");
    DataProvider<std::string>::SetValue("sv.t", "kept");
    TextSaver::RegisterKeyForPersistence("sv.t");
    DataProvider<std::string>::SetValue("sv.t", "kept too");
    EXPECT_NO_THROW(engine::Application::NotifyFocus(false));
    EXPECT_EQ(engine::Settings::GetString(TextSaver::DataBankSaveKey()),
              "{\"sv.s\":\"ab\xef\xbf\xbd\",\"sv.t\":\"kept too\"}");
    TextSaver::Forget();
  }
}

TEST(SaverTest, AssetsRegisterThroughTheExtension) {
  TempSettings settings;
  engine::Settings::SetString(kSaveKey, R"({"sv.SizeStep":2})");
  IntScriptableData step;
  step.name = "sv.SizeStep";
  step.UseNameAsKey = true;
  step.Load();
  EXPECT_EQ(step.Value(), 0);
  ScriptableDataExtension::RegisterForPersistence(step);
  EXPECT_EQ(step.Value(), 2);
  step.Add(1);
  QuitAndRelaunch(settings);
  EXPECT_EQ(engine::Settings::GetString(kSaveKey), R"({"sv.SizeStep":3})");
}

}  // namespace
