#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Built-in assets registered by path ("Tovi Console/ToviConsoleSettings"). Assets live for the
// whole process; Load returns the asset when it has the asked type.
class Resources {
 public:
  static void Register(std::string path, std::shared_ptr<Object> asset);
  static Object* LoadObject(std::string_view path);
  template <class T>
  static T* Load(std::string_view path) {
    return dynamic_cast<T*>(LoadObject(path));
  }
  // Every asset of type T whose path is folder or lies under folder ("" = all), in path order.
  template <class T>
  static std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (Object* o : LoadAllObjects(folder)) {
      if (T* typed = dynamic_cast<T*>(o)) out.push_back(typed);
    }
    return out;
  }
  static std::vector<Object*> LoadAllObjects(std::string_view folder);
  static void Clear();  // tests
};

}  // namespace engine
