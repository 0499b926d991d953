#include "console/logs/LogView.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "engine/storage/FolderHandle.h"

namespace {

struct ClearState {
  uint64_t through = 0;  // entries up to this sequence are hidden
  // Totals per severity at the moment of the clear, subtracted later to count from there.
  uint64_t byType[3] = {0, 0, 0};
  uint64_t generation = 0;
};
ClearState& Cleared() {
  static ClearState state;
  return state;
}

// The sequences a typed command and its answer were logged under: they are never collapsed, so a
// command's output shows in full even when a line of it matches an earlier one. Ranges older than
// the history are dropped as new ones come.
struct CommandOutput {
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  uint64_t openFrom = 0;  // the first sequence of the command running now; 0 when none runs
};
CommandOutput& Commands() {
  static CommandOutput state;
  return state;
}

constexpr size_t kSlotCount = 4096;  // a power of two, over twice the history's capacity

// The severity is mixed in at the start, so equal text at two severities normally hashes
// differently. Equal hashes are only a hint; Add still compares the text.
uint64_t HashText(engine::LogType type, std::string_view text) {
  uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(type);
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// Folds A to Z only and leaves other bytes alone, so UTF-8 text stays intact and the locale plays
// no part.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The needle must already be lower case, as SetSearch prepares it; the text is folded while
// comparing, without a copy.
bool ContainsLower(std::string_view text, std::string_view needleLower) {
  if (needleLower.empty()) return true;
  if (needleLower.size() > text.size()) return false;
  for (size_t i = 0; i + needleLower.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < needleLower.size() && Lower(text[i + k]) == needleLower[k]) ++k;
    if (k == needleLower.size()) return true;
  }
  return false;
}

}  // namespace

LogView::LogView() {
  // Each held entry makes at most one row, so this room is enough for a full history.
  rows_.reserve(engine::LogHistory::kCapacity);
  slots_.assign(kSlotCount, -1);
}

void LogView::SetShown(engine::LogType type, bool shown) {
  if (shown_[static_cast<int>(type)] == shown) return;
  shown_[static_cast<int>(type)] = shown;
  dirty_ = true;
}

void LogView::SetSearch(std::string_view text) {
  if (search_ == text) return;
  search_.assign(text.data(), text.size());
  searchLower_.resize(search_.size());
  for (size_t i = 0; i < search_.size(); ++i) searchLower_[i] = Lower(search_[i]);
  dirty_ = true;
}

void LogView::SetCollapse(bool collapse) {
  if (collapse_ == collapse) return;
  collapse_ = collapse;
  dirty_ = true;
}

void LogView::ClearAll() {
  ClearState& c = Cleared();
  c.through = engine::LogHistory::TotalCount();
  for (int t = 0; t < 3; ++t) c.byType[t] = engine::LogHistory::TotalCount(static_cast<engine::LogType>(t));
  // Views compare this number in Refresh, so a clear reaches each of them without a list of views.
  ++c.generation;
}

void LogView::BeginCommandOutput() { Commands().openFrom = engine::LogHistory::TotalCount() + 1; }

void LogView::EndCommandOutput() {
  CommandOutput& c = Commands();
  if (c.openFrom == 0) return;
  const uint64_t last = engine::LogHistory::TotalCount();
  const uint64_t oldest = engine::LogHistory::FirstSequence();
  std::erase_if(c.ranges, [oldest](const auto& range) { return range.second < oldest; });
  if (last >= c.openFrom) c.ranges.emplace_back(c.openFrom, last);
  c.openFrom = 0;
}

bool LogView::IsCommandOutput(uint64_t sequence) {
  const CommandOutput& c = Commands();
  if (c.openFrom != 0 && sequence >= c.openFrom) return true;
  for (const auto& [first, last] : c.ranges) {
    if (sequence >= first && sequence <= last) return true;
  }
  return false;
}

uint64_t LogView::CountSinceClear(engine::LogType type) const {
  return engine::LogHistory::TotalCount(type) - Cleared().byType[static_cast<int>(type)];
}

uint64_t LogView::DroppedSinceClear() const {
  const uint64_t first = engine::LogHistory::FirstSequence();
  const uint64_t through = Cleared().through;
  if (engine::LogHistory::Count() == 0) return 0;
  // With a clear through 40 and an oldest held entry of 51, entries 41 to 50 are gone: 51 - 40 - 1
  // = 10. The comparison keeps the unsigned subtraction from wrapping.
  return first > through + 1 ? first - through - 1 : 0;
}

const engine::LogEntry* LogView::Entry(uint64_t sequence) {
  const uint64_t first = engine::LogHistory::FirstSequence();
  if (first == 0 || sequence < first || sequence > engine::LogHistory::TotalCount()) return nullptr;
  // Held sequences are consecutive, so the offset from the oldest is the index: 60 with an oldest
  // of 51 is index 9.
  return &engine::LogHistory::At(static_cast<size_t>(sequence - first));
}

bool LogView::Passes(const engine::LogEntry& entry) const {
  // The cheap tests come first, so hidden entries are not searched.
  return shown_[static_cast<int>(entry.type)] && entry.sequence > Cleared().through &&
         ContainsLower(entry.text, searchLower_);
}

void LogView::Add(const engine::LogEntry& entry) {
  if (!Passes(entry)) return;
  if (!collapse_ || IsCommandOutput(entry.sequence)) {
    rows_.push_back({entry.sequence, entry.sequence, 1, entry.type, 0});
    return;
  }
  const uint64_t hash = HashText(entry.type, entry.text);
  for (size_t probe = 0, slot = hash & (kSlotCount - 1); probe < kSlotCount;
       ++probe, slot = (slot + 1) & (kSlotCount - 1)) {
    const int32_t index = slots_[slot];
    if (index < 0) {
      slots_[slot] = static_cast<int32_t>(rows_.size());
      rows_.push_back({entry.sequence, entry.sequence, 1, entry.type, hash});
      return;
    }
    LogRow& row = rows_[static_cast<size_t>(index)];
    if (row.hash == hash && row.type == entry.type) {
      const engine::LogEntry* same = Entry(row.last);
      if (same && same->text == entry.text) {
        row.last = entry.sequence;
        ++row.count;
        return;
      }
    }
  }
}

void LogView::Rebuild() {
  rows_.clear();
  // Without collapse the table is never read and may stay stale; turning collapse on marks the
  // view dirty, so it is cleared before use.
  if (collapse_) std::fill(slots_.begin(), slots_.end(), -1);
  const size_t count = engine::LogHistory::Count();
  for (size_t i = 0; i < count; ++i) Add(engine::LogHistory::At(i));
}

bool LogView::Refresh() {
  const uint64_t total = engine::LogHistory::TotalCount();
  const uint64_t first = engine::LogHistory::FirstSequence();
  const uint64_t generation = Cleared().generation;
  if (dirty_ || first != builtFirst_ || generation != builtClear_) {
    // Filters changed, a clear, or the history dropped its oldest: start over.
    Rebuild();
    dirty_ = false;
    builtFirst_ = first;
    builtClear_ = generation;
    processedThrough_ = total;
    return true;
  }
  if (total == processedThrough_) return false;
  const size_t before = rows_.size();
  uint32_t countBefore = rows_.empty() ? 0 : rows_.back().count;
  for (uint64_t seq = processedThrough_ + 1; seq <= total; ++seq) {
    if (const engine::LogEntry* e = Entry(seq)) Add(*e);
  }
  processedThrough_ = total;
  // With collapse a new entry may raise the count of a row anywhere, which comparing the last row
  // would miss, so anything new counts as a change.
  return rows_.size() != before || collapse_ || (!rows_.empty() && rows_.back().count != countBefore);
}

// Unlike LogList::FormatRow, keeps line breaks inside the text.
std::string LogView::RowText(const LogRow& row) {
  const engine::LogEntry* e = Entry(row.last);
  if (!e) return "(dropped)";
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "[%.3fs #%lld] ", e->time, static_cast<long long>(e->frame));
  std::string line = stamp;
  line += engine::LogTypeName(e->type);
  line += ": ";
  line += e->text;
  if (row.count > 1) line += " (x" + std::to_string(row.count) + ")";
  return line;
}

std::string LogView::ExportText() {
  // Applies pending filter changes and new entries first, so that the header and the rows agree.
  Refresh();
  std::string out = "Tidebreak log: " + std::to_string(rows_.size()) + " rows";
  out += " (info " + std::string(IsShown(engine::LogType::Info) ? "shown" : "hidden");
  out += ", warnings " + std::string(IsShown(engine::LogType::Warning) ? "shown" : "hidden");
  out += ", errors " + std::string(IsShown(engine::LogType::Error) ? "shown" : "hidden");
  if (!search_.empty()) out += ", search \"" + search_ + "\"";
  if (collapse_) out += ", collapsed";
  out += ")\n";
  if (const uint64_t dropped = DroppedSinceClear()) {
    out += std::to_string(dropped) + " older entries were dropped from the history\n";
  }
  for (const LogRow& row : rows_) out += RowText(row) + "\n";
  return out;
}

bool LogView::ExportToFolder(const std::string& folder, std::string* path, std::string* error) {
  const engine::FolderHandle logs = engine::FolderHandle::Open(folder, error).Subfolder("logs", error);
  if (!logs.IsOpen()) return false;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string text = ExportText();
  // A taken name (a file, or a link planted under it) moves on to the next: nothing is replaced.
  for (int n = 1; n <= 1000; ++n) {
    const std::string name = std::string("log-") + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".txt";
    const int failure = logs.WriteNewFile(name, text);
    if (failure == EEXIST) continue;
    if (failure != 0) {
      if (error) *error = "cannot write " + logs.PathOf(name) + ": " + std::strerror(failure);
      return false;
    }
    if (path) *path = logs.PathOf(name);
    return true;
  }
  if (error) *error = "no free log file name in " + logs.Path();
  return false;
}
