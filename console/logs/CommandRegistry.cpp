#include "console/logs/CommandRegistry.h"

#include <algorithm>

#include "console/logs/CommandLine.h"

namespace {

// Goes through the parser used for typed lines, so names and input compare word by word.
std::vector<std::string> SplitName(std::string_view name) { return CommandLine::Parse(name).words; }

const char* TypeWord(CommandArgType type) {
  switch (type) {
    case CommandArgType::Int:
      return "a whole number";
    case CommandArgType::Float:
      return "a number";
    case CommandArgType::Bool:
      return "true or false";
    case CommandArgType::Word:
      return "a word";
  }
  return "a value";
}

std::string NumberText(double v) {
  // to_string gives six decimals: 100 becomes 100.000000, loses its trailing zeros, then the
  // point. The point stops the loop, so the zeros of 100 itself survive.
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Checks one typed argument; empty when it is good.
std::string CheckArg(const CommandArg& arg, const std::string& word) {
  const std::string quoted = "'" + word + "'";
  switch (arg.type) {
    case CommandArgType::Int: {
      long long v = 0;
      if (!ParseCommandInt(word, v)) return quoted + " is not " + TypeWord(arg.type) + " for <" + arg.name + ">";
      // Both limits are included, and the default infinite ones let every whole number through.
      // `scene load 10000` fails here against the range 0 to 9999.
      if (static_cast<double>(v) < arg.min || static_cast<double>(v) > arg.max) {
        return "<" + arg.name + "> must be from " + NumberText(arg.min) + " to " + NumberText(arg.max) + ", not " +
               word;
      }
      return {};
    }
    case CommandArgType::Float: {
      double v = 0;
      if (!ParseCommandFloat(word, v)) return quoted + " is not a finite number for <" + arg.name + ">";
      if (v < arg.min || v > arg.max) {
        return "<" + arg.name + "> must be from " + NumberText(arg.min) + " to " + NumberText(arg.max) + ", not " +
               word;
      }
      return {};
    }
    case CommandArgType::Bool: {
      bool v = false;
      if (!ParseCommandBool(word, v)) return quoted + " is not true or false for <" + arg.name + ">";
      return {};
    }
    case CommandArgType::Word:
      // Without choices, whatever word was typed is accepted.
      if (!arg.choices.empty() && std::find(arg.choices.begin(), arg.choices.end(), word) == arg.choices.end()) {
        std::string list;
        for (const std::string& c : arg.choices) list += (list.empty() ? "" : ", ") + c;
        return quoted + " is not one of " + list + " for <" + arg.name + ">";
      }
      return {};
  }
  return {};
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

long long CommandArgs::Int(size_t i) const {
  long long v = 0;
  // The parse result is ignored because Run has checked the argument with the same parser. Word(i)
  // throws std::out_of_range when the argument is missing, so an optional one needs Has(i) first.
  ParseCommandInt(Word(i), v);
  return v;
}

double CommandArgs::Float(size_t i) const {
  double v = 0;
  ParseCommandFloat(Word(i), v);
  return v;
}

bool CommandArgs::Bool(size_t i) const {
  bool v = false;
  ParseCommandBool(Word(i), v);
  return v;
}

std::string Command::Usage() const {
  std::string usage = name;
  for (const CommandArg& arg : args) {
    // Choices take the place of the name: the type argument of prefs set shows as [int|text].
    std::string shown = arg.choices.empty() ? arg.name : "";
    for (const std::string& c : arg.choices) shown += (shown.empty() ? "" : "|") + c;
    usage += arg.optional ? " [" + shown + "]" : " <" + shown + ">";
  }
  return usage;
}

CommandRegistry& CommandRegistry::Instance() {
  static CommandRegistry registry;
  return registry;
}

void CommandRegistry::Register(Command command) {
  std::vector<std::string> words = SplitName(command.name);
  for (size_t i = 0; i < commands_.size(); ++i) {
    // Comparing split words makes extra spaces in a name irrelevant. On a match names_[i] is
    // already equal and needs no update, so the two vectors stay in step.
    if (names_[i] == words) {
      commands_[i] = std::move(command);
      return;
    }
  }
  commands_.push_back(std::move(command));
  names_.push_back(std::move(words));
}

bool CommandRegistry::Has(std::string_view name) const {
  const std::vector<std::string> words = SplitName(name);
  return std::find(names_.begin(), names_.end(), words) != names_.end();
}

const Command* CommandRegistry::Find(const std::vector<std::string>& words, size_t& nameWords) const {
  const Command* best = nullptr;
  nameWords = 0;
  for (size_t i = 0; i < commands_.size(); ++i) {
    const std::vector<std::string>& name = names_[i];
    // Skips names longer than the input and names no longer than the best so far, so the longest
    // match wins whatever the registration order. `prefs set volume 5` finds prefs set with
    // nameWords 2, which leaves two arguments. The returned pointer is good until commands_
    // changes.
    if (name.size() > words.size() || name.size() <= nameWords) continue;
    if (std::equal(name.begin(), name.end(), words.begin())) {
      best = &commands_[i];
      nameWords = name.size();
    }
  }
  return best;
}

void CommandRegistry::AskConfirmation(std::function<CommandResult()> onYes) { pending_ = std::move(onYes); }

CommandResult CommandRegistry::Execute(std::string_view text) {
  const CommandLine line = CommandLine::Parse(text);
  if (!line.error.empty()) {
    // An unreadable line cancels the open question, so a later yes can't confirm it by surprise.
    pending_ = nullptr;
    return CommandResult::Fail("Cannot read the line: " + line.error);
  }
  // Returns before the question is touched, so a blank line leaves it open.
  if (line.words.empty()) return CommandResult::Ok();
  if (pending_) {
    // Moved out and cleared before anything runs, so that the callback or the new command can ask
    // a question of its own without losing it. A moved-from std::function has unspecified content,
    // hence the explicit null.
    std::function<CommandResult()> onYes = std::move(pending_);
    pending_ = nullptr;
    if (line.words.size() == 1 && line.words[0] == "yes") return onYes();
    if (line.words.size() == 1 && line.words[0] == "no") return CommandResult::Ok("Cancelled.");
    CommandResult result = Run(line.words);
    result.output = "Cancelled." + std::string(result.output.empty() ? "" : "\n") + result.output;
    return result;
  }
  return Run(line.words);
}

CommandResult CommandRegistry::Run(const std::vector<std::string>& words) {
  size_t nameWords = 0;
  const Command* command = Find(words, nameWords);
  if (!command) {
    // "prefs" alone: show what follows it.
    std::string below;
    for (size_t i = 0; i < commands_.size(); ++i) {
      const std::vector<std::string>& name = names_[i];
      if (name.size() > words.size() && std::equal(words.begin(), words.end(), name.begin())) {
        below += (below.empty() ? "" : "\n") + commands_[i].Usage();
      }
    }
    if (!below.empty()) return CommandResult::Fail("Usage:\n" + below);
    return CommandResult::Fail("Unknown command '" + words[0] + "'. Type help for the list.");
  }
  std::vector<std::string> args(words.begin() + static_cast<std::ptrdiff_t>(nameWords), words.end());
  size_t required = 0;
  for (const CommandArg& a : command->args) required += a.optional ? 0 : 1;
  std::string problem;
  // The first missing argument sits at index args.size(), provided required arguments are declared
  // before optional ones. `prefs set volume` has one of two required words and reports value as
  // missing.
  if (args.size() < required) {
    problem = "missing <" + command->args[args.size()].name + ">";
  } else if (args.size() > command->args.size()) {
    problem = "too many arguments ('" + args[command->args.size()] + "')";
  } else {
    // The loop ends at the first bad argument, so the message names just that one.
    for (size_t i = 0; i < args.size() && problem.empty(); ++i) problem = CheckArg(command->args[i], args[i]);
  }
  if (!problem.empty()) return CommandResult::Fail("Usage: " + command->Usage() + "\n" + problem);
  return command->run(CommandArgs(std::move(args)));
}

CommandCompletion CommandRegistry::Complete(std::string_view text) const {
  CommandCompletion result;
  result.line = std::string(text);
  const CommandLine line = CommandLine::Parse(text);
  // An open quote is a word still being typed: it completes like any other.
  if (!line.error.empty() && !line.openQuote) return result;
  std::vector<std::string> context = line.words;
  std::string prefix;
  if (!line.endsInSpace && !context.empty()) {
    prefix = context.back();
    context.pop_back();
  }
  std::vector<std::string> offered;
  // Command words that continue the context.
  for (const std::vector<std::string>& name : names_) {
    if (name.size() > context.size() && std::equal(context.begin(), context.end(), name.begin())) {
      offered.push_back(name[context.size()]);
    }
  }
  // Arguments of the command the context names.
  size_t nameWords = 0;
  if (const Command* command = Find(context, nameWords)) {
    const std::vector<std::string> before(context.begin() + static_cast<std::ptrdiff_t>(nameWords), context.end());
    if (before.size() < command->args.size()) {
      const CommandArg& arg = command->args[before.size()];
      offered.insert(offered.end(), arg.choices.begin(), arg.choices.end());
      if (arg.type == CommandArgType::Bool) {
        offered.push_back("true");
        offered.push_back("false");
      }
      if (arg.complete) arg.complete(before, offered);
    }
  }
  for (std::string& word : offered) {
    if (StartsWith(word, prefix)) result.candidates.push_back(std::move(word));
  }
  std::sort(result.candidates.begin(), result.candidates.end());
  result.candidates.erase(std::unique(result.candidates.begin(), result.candidates.end()), result.candidates.end());
  if (result.candidates.empty()) return result;

  const std::string head(text.substr(0, line.lastWordStart));
  if (result.candidates.size() == 1) {
    result.line = head + CommandLine::Quote(result.candidates[0]) + " ";
    return result;
  }
  // Several: extend to what they all share.
  std::string common = result.candidates.front();
  for (const std::string& c : result.candidates) {
    size_t n = 0;
    while (n < common.size() && n < c.size() && common[n] == c[n]) ++n;
    common.resize(n);
  }
  if (common.size() <= prefix.size()) return result;
  std::string typed = CommandLine::Quote(common);
  // Inside a quote the word goes on: the quote stays open for the rest of it.
  if (line.openQuote) {
    if (typed.front() != '"') typed.insert(typed.begin(), '"');
    if (typed.size() > 1 && typed.back() == '"') typed.pop_back();
  }
  result.line = head + typed;
  return result;
}

void CommandHistory::Add(std::string_view line) {
  // Comes before the early returns, so a blank or repeated line ends browsing as well.
  index_ = -1;
  if (line.find_first_not_of(" \t") == std::string_view::npos) return;
  if (!lines_.empty() && lines_.back() == line) return;
  lines_.emplace_back(line);
  if (lines_.size() > kCapacity) lines_.erase(lines_.begin());
}

std::string CommandHistory::Previous(std::string_view current) {
  if (lines_.empty()) return std::string(current);
  // Saves the draft on the first step back alone; on later steps `current` would be a history line
  // and overwrite it.
  if (index_ < 0) draft_ = std::string(current);
  // At the oldest line the index stays put. With three lines, index 0 reads lines_[2], the newest,
  // and index 2 reads lines_[0].
  if (index_ + 1 < static_cast<int>(lines_.size())) ++index_;
  return lines_[lines_.size() - 1 - static_cast<size_t>(index_)];
}

std::string CommandHistory::Next(std::string_view current) {
  if (index_ < 0) return std::string(current);
  --index_;
  if (index_ < 0) return draft_;
  return lines_[lines_.size() - 1 - static_cast<size_t>(index_)];
}
