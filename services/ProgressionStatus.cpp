/*
 * Gives each status a string literal, which the caller must not free.
 */
#include "services/ProgressionStatus.h"

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Undefined:
      return "Undefined";
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a number outside the enumerators.
  return "Undefined";
}
