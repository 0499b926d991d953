// A message of a remote console page: whatever text arrives on the socket, the parser either says
// what is wrong or gives a request whose fields keep their limits, and a value it carries converts
// for every item type without throwing, the same way twice.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>

#include "FuzzCheck.h"
#include "console/remote/RemoteProtocol.h"
#include "engine/core/Types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RemoteRequest request;
  std::string error;
  if (!RemoteProtocol::Parse(text, request, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(size <= RemoteProtocol::kMaxMessageBytes);
  FUZZ_CHECK(request.id >= 0);
  FUZZ_CHECK(request.group.size() <= RemoteProtocol::kMaxLineBytes);
  FUZZ_CHECK(request.item.size() <= RemoteProtocol::kMaxLineBytes);
  FUZZ_CHECK(request.line.size() <= RemoteProtocol::kMaxLineBytes);
  if (request.op != RemoteOp::Set) return 0;

  const std::type_index types[] = {typeid(bool),          typeid(int),          typeid(float),
                                   typeid(std::string),   typeid(engine::Color), typeid(engine::Vector2),
                                   typeid(engine::Vector3), typeid(JoystickData), typeid(ZoomSliderData),
                                   typeid(DebugAction)};
  const DebugRange ranges[] = {DebugRange{}, DebugRange{-1, 1, 0.5f}};
  for (const std::type_index type : types) {
    for (const DebugRange& range : ranges) {
      DebugValue value;
      std::string why;
      if (!RemoteProtocol::FromJson(type, request.value, range, value, why)) {
        FUZZ_CHECK(!why.empty());
        continue;
      }
      // What the page reads back converts to the same value.
      DebugValue again;
      FUZZ_CHECK(RemoteProtocol::FromJson(type, RemoteProtocol::ToJson(value), range, again, why));
      FUZZ_CHECK(again == value);
      if (range.IsSet() && type == typeid(float)) {
        const float f = std::get<float>(value);
        FUZZ_CHECK(f >= range.min && f <= range.max);
      }
    }
  }
  return 0;
}
