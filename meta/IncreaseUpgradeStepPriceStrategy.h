#pragma once

#include "meta/IIncrementalSystemUpgradePriceStrategy.h"

// Each step costs the previous price plus basePrice plus stepMultiplier x (step - 1):
// P(0) = basePrice, P(n) = basePrice x (n + 1) + stepMultiplier x n x (n - 1) / 2.
// Prices are 32-bit integers; a price beyond the int range saturates instead of wrapping to a
// negative (free) price.
class IncreaseUpgradeStepPriceStrategy : public IIncrementalSystemUpgradePriceStrategy {
 public:
  int stepMultiplier = 10;

  int GetPrice(const IncrementalDataBase& incrementalData, int step) const override;
  // P(step + 1) - P(step).
  int GetUpgradeCostGap(const IncrementalDataBase& incrementalData, int step) const;
};
