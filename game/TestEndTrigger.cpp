#include "game/TestEndTrigger.h"
