/*
 * Creates the one hub on first use and returns it from then on.
 */
#include "services/ToviHub.h"

ToviHub& ToviHub::Instance() {
  static ToviHub hub;
  return hub;
}
