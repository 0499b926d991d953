#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

// The readable name of a C++ type ("PlayerController", "engine::Camera").
const std::string& TypeName(std::type_index type);
template <class T>
const std::string& TypeName() {
  return TypeName(std::type_index(typeid(T)));
}
// The type name without namespaces.
std::string ShortTypeName(std::type_index type);

// Whether a runtime type belongs to the engine layer rather than to the game's own code.
bool IsEngineType(std::type_index type);

}  // namespace engine
