/*
 * Walks the list front to back; each entry must be bound.
 */
#include "meta/IncrementalParams.h"

void IncrementalParams::Initialize() {
  for (const auto& record : incrementalValues) record->Initialize();
}
