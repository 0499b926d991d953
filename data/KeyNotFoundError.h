#pragma once

#include <stdexcept>
#include <string>

#include "data/DataKey.h"

// Reading a key that was never written.
class KeyNotFoundError : public std::out_of_range {
 public:
  explicit KeyNotFoundError(DataKeyView key)
      : std::out_of_range("The key '" + key.Describe() + "' was never written to the data store") {}
};
