/*
 * Demangles each C++ type name once and derives the short name and the engine-namespace test from
 * that cached text.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace engine {

const std::string& TypeName(std::type_index type) {
  // Entries are never erased, and unordered_map keeps element addresses through a rehash, so a
  // returned reference stays valid.
  static std::unordered_map<std::type_index, std::string> cache;
  auto it = cache.find(type);
  if (it != cache.end()) return it->second;
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return cache.emplace(type, status == 0 && demangled ? demangled.get() : type.name()).first->second;
}

std::string ShortTypeName(std::type_index type) {
  const std::string& full = TypeName(type);
  // Strip namespaces but keep template arguments whole: "engine::Ref<Foo>" -> "Ref<Foo>".
  const size_t angle = full.find('<');
  // Searching backwards from the bracket ignores any "::" inside the template arguments; without a
  // bracket the whole name is searched.
  const size_t colons = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  return colons == std::string::npos ? full : full.substr(colons + 2);
}

bool IsEngineType(std::type_index type) { return TypeName(type).rfind("engine::", 0) == 0; }

}  // namespace engine
