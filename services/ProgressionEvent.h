#pragma once

#include <cstdint>
#include <string>

#include "services/ProgressionStatus.h"

// One progression event as kept in analytics.db.
struct ProgressionEvent {
  int64_t id = 0;  // grows with every event: the order they were handed over
  ProgressionStatus status = ProgressionStatus::Undefined;
  std::string progression;
  int score = 0;
  std::string time;  // UTC, "YYYY-MM-DDTHH:MM:SS.mmmZ"
};
