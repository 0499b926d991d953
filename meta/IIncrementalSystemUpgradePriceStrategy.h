#pragma once

class IncrementalDataBase;

// A pricing rule of an upgrade record: the price of buying the step after `step`.
class IIncrementalSystemUpgradePriceStrategy {
 public:
  virtual ~IIncrementalSystemUpgradePriceStrategy() = default;
  virtual int GetPrice(const IncrementalDataBase& incrementalData, int step) const = 0;
};
