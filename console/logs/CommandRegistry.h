#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

enum class CommandArgType { Word, Int, Float, Bool };

// One argument of a command: its name in the usage text, its type, and what completion offers.
struct CommandArg {
  CommandArg(std::string argName, CommandArgType argType = CommandArgType::Word, bool isOptional = false)
      : name(std::move(argName)), type(argType), optional(isOptional) {}

  std::string name;
  CommandArgType type = CommandArgType::Word;
  bool optional = false;
  std::vector<std::string> choices;  // when set, the only words accepted
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  // Offers words for this argument; `before` holds the arguments typed ahead of it.
  std::function<void(const std::vector<std::string>& before, std::vector<std::string>& out)> complete;
};

// The arguments of one call, checked against the command's arguments before it runs.
class CommandArgs {
 public:
  explicit CommandArgs(std::vector<std::string> words) : words_(std::move(words)) {}
  size_t Count() const { return words_.size(); }
  bool Has(size_t i) const { return i < words_.size(); }
  const std::string& Word(size_t i) const { return words_.at(i); }
  long long Int(size_t i) const;
  double Float(size_t i) const;
  bool Bool(size_t i) const;

 private:
  std::vector<std::string> words_;
};

struct CommandResult {
  bool ok = true;
  std::string output;  // lines separated by '\n'

  static CommandResult Ok(std::string text = {}) { return {true, std::move(text)}; }
  static CommandResult Fail(std::string text) { return {false, std::move(text)}; }
};

// A command is one or more words ("help", "prefs set") followed by its arguments.
struct Command {
  std::string name;
  std::vector<CommandArg> args;
  std::string help;
  std::function<CommandResult(const CommandArgs&)> run;

  std::string Usage() const;  // "prefs set <key> <value> [int|text]"
};

struct CommandCompletion {
  std::string line;                     // the line after completion (unchanged when nothing fits)
  std::vector<std::string> candidates;  // what fits the word being typed, sorted
};

// The console's commands. Lines are parsed with CommandLine (quotes keep spaces); a command runs
// only once its arguments check out, otherwise the result is its usage and what was wrong.
// Commands never start a process and take no file paths.
class CommandRegistry {
 public:
  static CommandRegistry& Instance();

  // Adds the command, replacing one with the same name in place.
  void Register(Command command);
  bool Has(std::string_view name) const;
  const std::vector<Command>& Commands() const { return commands_; }

  CommandResult Execute(std::string_view line);
  CommandCompletion Complete(std::string_view line) const;

  // The next line answers the question: "yes" runs `onYes`, anything else cancels it (and runs as
  // a command of its own unless it is "no").
  void AskConfirmation(std::function<CommandResult()> onYes);
  bool IsConfirmationPending() const { return static_cast<bool>(pending_); }

 private:
  // The command whose words start `words` (the longest such), and how many words its name has.
  const Command* Find(const std::vector<std::string>& words, size_t& nameWords) const;
  CommandResult Run(const std::vector<std::string>& words);

  std::vector<Command> commands_;
  std::vector<std::vector<std::string>> names_;  // each command's name split in words
  std::function<CommandResult()> pending_;
};

// Up/Down through the lines entered before, newest first; the line being typed is kept aside
// while browsing and comes back past the newest.
class CommandHistory {
 public:
  static constexpr size_t kCapacity = 100;

  void Add(std::string_view line);  // skips empty lines and repeats of the newest
  // Returns the line to show; `current` is what the field holds now.
  std::string Previous(std::string_view current);
  std::string Next(std::string_view current);
  void ResetBrowsing() { index_ = -1; }
  const std::vector<std::string>& Lines() const { return lines_; }  // oldest first

 private:
  std::vector<std::string> lines_;
  int index_ = -1;  // -1: not browsing; else lines from the newest back
  std::string draft_;
};
