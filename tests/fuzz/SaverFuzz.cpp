// The saver's table text, as read back from the settings store, for every value type it keeps.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "data/DataBankSaver.h"

namespace {
template <class T>
void ParseAs(const std::string& text) {
  std::map<std::string, T> table;
  DataBankSaver<T>::Parse(text, table);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ParseAs<int>(text);
  ParseAs<float>(text);
  ParseAs<double>(text);
  ParseAs<bool>(text);
  ParseAs<std::string>(text);
  return 0;
}
