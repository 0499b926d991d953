#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogHistory.h"

// One line of the log list: a single entry, or with collapse on, every held entry of the same
// severity and text (shown once with its count). A command's output is never collapsed.
struct LogRow {
  uint64_t first = 0;  // sequence of the first entry it stands for
  uint64_t last = 0;   // sequence of the newest
  uint32_t count = 1;
  engine::LogType type = engine::LogType::Info;
  uint64_t hash = 0;  // of the text, for collapsing
};

// What the log list shows of the engine's log history: severity toggles, a search (case-blind,
// anywhere in the text), collapse of repeats, and clear. Rows are rebuilt in place only when the
// history or a filter changed, so a steady frame costs a comparison and allocates nothing.
class LogView {
 public:
  LogView();

  void SetShown(engine::LogType type, bool shown);
  bool IsShown(engine::LogType type) const { return shown_[static_cast<int>(type)]; }
  void SetSearch(std::string_view text);
  const std::string& Search() const { return search_; }
  void SetCollapse(bool collapse);
  bool IsCollapsed() const { return collapse_; }

  // Everything logged between the two calls is a typed command and its answer, which no view
  // collapses.
  static void BeginCommandOutput();
  static void EndCommandOutput();
  static bool IsCommandOutput(uint64_t sequence);

  // Hides everything logged so far from every view; the history itself keeps it (bug reports).
  static void ClearAll();

  // Brings the rows up to date; true when they changed.
  bool Refresh();
  size_t RowCount() const { return rows_.size(); }
  const LogRow& Row(size_t i) const { return rows_[i]; }

  // Exact counts since the last clear, whatever the filters (the toggles show them); they include
  // entries the history no longer holds.
  uint64_t CountSinceClear(engine::LogType type) const;
  // Entries since the last clear that the history dropped as it filled.
  uint64_t DroppedSinceClear() const;

  // The entry with this sequence number, or null once the history dropped it.
  static const engine::LogEntry* Entry(uint64_t sequence);

  // "[12.345s #678] warning: text (x3)" for one row.
  static std::string RowText(const LogRow& row);
  // Every row of the list as it is filtered now, one per line, with a header.
  std::string ExportText();
  // Writes ExportText to "<folder>/logs/log-<date>-<time>.txt" and gives its path.
  bool ExportToFolder(const std::string& folder, std::string* path, std::string* error);

 private:
  bool Passes(const engine::LogEntry& entry) const;
  void Add(const engine::LogEntry& entry);
  void Rebuild();

  bool shown_[3] = {true, true, true};
  std::string search_;
  std::string searchLower_;
  bool collapse_ = false;
  bool dirty_ = true;
  uint64_t processedThrough_ = 0;  // the newest sequence looked at
  uint64_t builtFirst_ = 0;        // the history's oldest sequence at the last build
  uint64_t builtClear_ = 0;        // the clear generation of the last build
  std::vector<LogRow> rows_;
  std::vector<int32_t> slots_;  // collapse: open-addressed table of row indices by text hash
};
