#include "console/remote/RemoteProtocol.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Types.h"

namespace {

using nlohmann::json;

constexpr std::pair<std::string_view, RemoteOp> kOps[] = {
    {"list", RemoteOp::List},         {"get", RemoteOp::Get},
    {"set", RemoteOp::Set},           {"invoke", RemoteOp::Invoke},
    {"panel", RemoteOp::Panel},       {"command", RemoteOp::Command},
    {"complete", RemoteOp::Complete}, {"systeminfo", RemoteOp::SystemInfo},
    {"screenshot", RemoteOp::Screenshot}, {"bugreport", RemoteOp::BugReport},
    {"console", RemoteOp::Console},   {"pin", RemoteOp::Pin},
};

bool NamesItem(RemoteOp op) {
  return op == RemoteOp::Get || op == RemoteOp::Set || op == RemoteOp::Invoke || op == RemoteOp::Panel;
}

// A text member of the request; false when present with another type or longer than `limit`.
bool TextField(const json& message, const char* name, size_t limit, std::string& out, std::string& error) {
  const auto it = message.find(name);
  if (it == message.end() || !it->is_string()) {
    error = std::string("\"") + name + "\" must be text";
    return false;
  }
  const std::string& text = it->get_ref<const std::string&>();
  if (text.size() > limit) {
    error = std::string("\"") + name + "\" is too long";
    return false;
  }
  out = text;
  return true;
}

bool Finite(const json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// `count` finite numbers in a JSON array.
bool Numbers(const json& j, float* out, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!Finite(j[i], out[i])) return false;
  }
  return true;
}

float HoldInRange(float v, const DebugRange& range) {
  return range.IsSet() ? std::clamp(v, range.min, range.max) : v;
}

}  // namespace

bool RemoteProtocol::Parse(std::string_view text, RemoteRequest& out, std::string& error) {
  if (text.size() > kMaxMessageBytes) {
    error = "message over 64 KiB";
    return false;
  }
  json message = json::parse(text.begin(), text.end(), nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    error = "a message must be one JSON object";
    return false;
  }
  RemoteRequest request;
  const auto id = message.find("id");
  if (id != message.end()) {
    if (!id->is_number_integer()) {
      error = "\"id\" must be a whole number";
      return false;
    }
    request.id = id->is_number_unsigned() && id->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
                     ? -1
                     : id->get<int64_t>();
    if (request.id < 0) {
      error = "\"id\" must not be negative";
      return false;
    }
  }
  std::string op;
  if (!TextField(message, "op", 32, op, error)) return false;
  const auto known = std::find_if(std::begin(kOps), std::end(kOps), [&](const auto& entry) { return entry.first == op; });
  if (known == std::end(kOps)) {
    error = "unknown op \"" + op + "\"";
    return false;
  }
  request.op = known->second;
  if (NamesItem(request.op)) {
    if (!TextField(message, "group", kMaxLineBytes, request.group, error)) return false;
    if (!TextField(message, "item", kMaxLineBytes, request.item, error)) return false;
  }
  if (request.op == RemoteOp::Command || request.op == RemoteOp::Complete) {
    if (!TextField(message, "line", kMaxLineBytes, request.line, error)) return false;
  }
  if (request.op == RemoteOp::Set) {
    const auto value = message.find("value");
    if (value == message.end()) {
      error = "\"set\" needs a \"value\"";
      return false;
    }
    request.value = std::move(*value);
  }
  if (request.op == RemoteOp::Console || request.op == RemoteOp::Pin) {
    const char* name = request.op == RemoteOp::Console ? "open" : "pin";
    const auto flag = message.find(name);
    if (flag == message.end() || !flag->is_boolean()) {
      error = std::string("\"") + name + "\" must be true or false";
      return false;
    }
    request.flag = flag->get<bool>();
  }
  if (request.op == RemoteOp::Console && message.contains("tab") &&
      !TextField(message, "tab", 64, request.tab, error)) {
    return false;
  }
  out = std::move(request);
  return true;
}

const char* RemoteProtocol::TypeName(std::type_index type) {
  if (type == typeid(bool)) return "bool";
  if (type == typeid(int)) return "int";
  if (type == typeid(float)) return "float";
  if (type == typeid(std::string)) return "text";
  if (type == typeid(engine::Color)) return "color";
  if (type == typeid(engine::Vector2)) return "vector2";
  if (type == typeid(engine::Vector3)) return "vector3";
  if (type == typeid(JoystickData)) return "joystick";
  if (type == typeid(ZoomSliderData)) return "zoom";
  if (type == typeid(DebugAction)) return "action";
  return "other";
}

nlohmann::json RemoteProtocol::ToJson(const DebugValue& value) {
  const auto number = [](float f) { return std::isfinite(f) ? json(f) : json(nullptr); };
  struct Visitor {
    decltype(number)& n;
    json operator()(std::monostate) const { return nullptr; }
    json operator()(bool b) const { return b; }
    json operator()(int i) const { return i; }
    json operator()(float f) const { return n(f); }
    json operator()(const std::string& s) const { return s; }
    json operator()(const engine::Color& c) const { return json::array({n(c.r), n(c.g), n(c.b), n(c.a)}); }
    json operator()(const engine::Vector2& v) const { return json::array({n(v.x), n(v.y)}); }
    json operator()(const engine::Vector3& v) const { return json::array({n(v.x), n(v.y), n(v.z)}); }
    json operator()(const JoystickData& j) const { return json::array({n(j.value.x), n(j.value.y)}); }
    json operator()(const ZoomSliderData& z) const { return n(z.value); }
    json operator()(const DebugAny&) const { return nullptr; }
  };
  return std::visit(Visitor{number}, value);
}

bool RemoteProtocol::FromJson(std::type_index type, const nlohmann::json& j, const DebugRange& range, DebugValue& out,
                              std::string& error) {
  float f[4];
  if (type == typeid(bool) && j.is_boolean()) {
    out = j.get<bool>();
  } else if (type == typeid(int) && Finite(j, f[0]) && std::trunc(j.get<double>()) == j.get<double>() &&
             j.get<double>() >= std::numeric_limits<int>::min() && j.get<double>() <= std::numeric_limits<int>::max()) {
    double n = j.get<double>();
    if (range.IsSet()) n = std::clamp(n, std::ceil(double(range.min)), std::floor(double(range.max)));
    out = static_cast<int>(n);
  } else if (type == typeid(float) && Finite(j, f[0])) {
    out = HoldInRange(f[0], range);
  } else if (type == typeid(ZoomSliderData) && Finite(j, f[0])) {
    out = ZoomSliderData{f[0]};
  } else if (type == typeid(std::string) && j.is_string()) {
    out = j.get<std::string>();
  } else if (type == typeid(engine::Color) && Numbers(j, f, 4)) {
    out = engine::Color{f[0], f[1], f[2], f[3]};
  } else if (type == typeid(engine::Vector2) && Numbers(j, f, 2)) {
    out = engine::Vector2(f[0], f[1]);
  } else if (type == typeid(JoystickData) && Numbers(j, f, 2)) {
    out = JoystickData{{f[0], f[1]}};
  } else if (type == typeid(engine::Vector3) && Numbers(j, f, 3)) {
    out = engine::Vector3(f[0], f[1], f[2]);
  } else {
    error = std::string("the value does not fit an item of type ") + TypeName(type);
    return false;
  }
  return true;
}
