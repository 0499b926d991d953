#pragma once

#include <sqlite3.h>

namespace engine {

// Our files hold plain tables and nothing else. A save file is outside input (players edit theirs,
// and a crafted one can be passed around), so nothing its schema carries may run inside the game:
// triggers are off (ours have none), the schema is not trusted (a view or index may not call
// functions with side effects) and defensive mode refuses the schema and page writes that exist
// only to repair or to break a file on purpose. Call before the first statement.
inline void DistrustFileSchema(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

}  // namespace engine
