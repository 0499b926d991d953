#pragma once

#include <memory>
#include <string>
#include <variant>

#include "data/DelegateSet.h"
#include "data/IntScriptableData.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/UiTexture.h"
#include "meta/AdPlacement.h"
#include "meta/IIncrementalSystemUpgradePriceStrategy.h"

// The current value of a record: an int or a float by record kind.
using IncrementalValue = std::variant<int, float>;

// An upgrade record: a step counter (how often it was bought), a rule turning the step into the
// upgrade's value, a pricing rule, an availability threshold on the level number and the button's
// display data. Step and value live in the keyed store through data assets; the step is persisted,
// the value recomputed from it.
class IncrementalDataBase : public engine::Object {
 public:
  // Info
  std::string displayName;
  std::shared_ptr<engine::UiTexture> icon;
  engine::Color iconColor = engine::Color::White();
  std::shared_ptr<engine::UiMaterial> iconMaterial;  // may be absent: the plain image look
  engine::Ref<IntScriptableData> currentLevel;       // may be absent: always available
  int availabilityLevel = 0;
  AdPlacement placement;
  // Value
  std::string valueFormat = "{0}";
  std::string valueIncreaseFormat = "+{0}";
  // How a player reads the value in those texts: displayOffset + displayScale x value (the next
  // increase scaled alike), so a size value of 20 can read "160%" of the first wave.
  float displayOffset = 0;
  float displayScale = 1;
  // Pricing
  int basePrice = 0;
  engine::Ref<IntScriptableData> currentStep;
  std::shared_ptr<IIncrementalSystemUpgradePriceStrategy> _priceStrategy;  // may be absent
  // Ceiling: the last step there is to buy; below 0 the upgrade has none.
  int maxStep = -1;

  // Every "record updated" notification of every record.
  static inline DelegateSet<IncrementalDataBase*> IncrementalUpdated;

  const std::string& DisplayName() const { return displayName; }
  const std::shared_ptr<engine::UiTexture>& Icon() const { return icon; }
  const engine::Color& IconColor() const { return iconColor; }
  const std::shared_ptr<engine::UiMaterial>& IconMaterial() const { return iconMaterial; }
  const AdPlacement& Placement() const { return placement; }
  AdPlacement& Placement() { return placement; }
  int BasePrice() const { return basePrice; }
  void SetBasePrice(int value);
  // The step counter's value (0 without a step asset).
  int CurrentStep() const;
  // The price of the next step: the pricing rule at the current step, or basePrice without a step
  // asset or a rule.
  int Price() const;
  // Offered from availabilityLevel on; always without a level asset.
  bool IsAvailable() const;
  // At its ceiling: no further step is bought, won or given. A saved step beyond a lowered
  // ceiling is kept (the player paid for it) and counts as at the ceiling.
  bool IsAtMaxStep() const;

  virtual void Initialize();
  virtual void IncreaseStep();
  virtual IncrementalValue GetValue() const = 0;
  virtual IncrementalValue GetNextIncrease() const = 0;
  virtual std::string GetFormattedValue() const = 0;
  virtual std::string GetFormattedNextIncrease() const = 0;
  virtual void TriggerUpdated();

 protected:
  void OnStepChanged(int step);
};
