#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "console/core/DebugValue.h"

// What a page of the remote console may ask, one JSON object per WebSocket message:
//   {"id": 7, "op": "get", "group": "Wave", "item": "speed"}
// Every request names its operation and, where it acts on a registry item, the group and item;
// none names a file, a path or anything else outside the game's own registry and commands. The
// answer carries the same id.
enum class RemoteOp {
  List,        // every registry item with its type, range and value
  Get,         // one item's value
  Set,         // writes "value" to one item
  Invoke,      // runs one action item
  Panel,       // what the in-game property panel shows for one item
  Command,     // runs "line" on the console's command line
  Complete,    // completes "line"
  SystemInfo,  // the device information lines
  Screenshot,  // the next rendered frame as PNG
  BugReport,   // a bug report, as one archive
  Console,     // opens ("open": true) or closes the in-game console, on a tab ("tab": "System Info")
  Pin,         // pins ("pin": true) the performance overlay in game
};

struct RemoteRequest {
  int64_t id = 0;
  RemoteOp op = RemoteOp::List;
  std::string group, item;  // Get, Set, Invoke, Panel
  std::string line;         // Command, Complete
  nlohmann::json value;     // Set
  bool flag = false;        // Console, Pin
  std::string tab;          // Console: the tab to show (optional)
};

class RemoteProtocol {
 public:
  // A message longer than this is refused before it is parsed.
  static constexpr size_t kMaxMessageBytes = 64 * 1024;
  // A command line longer than this is refused (the in-game field holds far less).
  static constexpr size_t kMaxLineBytes = 4096;

  // Reads one message. False with `error` saying what was wrong for anything but a well-formed
  // request; never throws.
  static bool Parse(std::string_view text, RemoteRequest& out, std::string& error);

  // The name the page knows an item type by ("float", "color", "action"...; "other" without an editor).
  static const char* TypeName(std::type_index type);
  // A boxed value as JSON: numbers, booleans, text, arrays for colours ([r, g, b, a]) and vectors;
  // null for an empty value, a non-finite number or a type without an editor.
  static nlohmann::json ToJson(const DebugValue& value);
  // A JSON value for an item of `type`; false with `error` when it does not fit the type. Numbers
  // of a ranged item are held within the range, as the in-game panel holds them.
  static bool FromJson(std::type_index type, const nlohmann::json& json, const DebugRange& range, DebugValue& out,
                       std::string& error);
};
