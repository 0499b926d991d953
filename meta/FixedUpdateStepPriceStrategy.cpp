/*
 * Returns the stored price whatever record or step is passed.
 */
#include "meta/FixedUpdateStepPriceStrategy.h"

int FixedUpdateStepPriceStrategy::GetPrice(const IncrementalDataBase& /*incrementalData*/, int /*step*/) const {
  return price;
}
