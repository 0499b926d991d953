/*
 * Declares a pricing rule whose result depends on its own field alone.
 */
#pragma once

#include "meta/IIncrementalSystemUpgradePriceStrategy.h"

// Every step costs the same.
class FixedUpdateStepPriceStrategy : public IIncrementalSystemUpgradePriceStrategy {
 public:
  int price = 10;

  int GetPrice(const IncrementalDataBase& incrementalData, int step) const override;
};
