#include "meta/IncrementalDataBase.h"

#include "data/ScriptableDataExtension.h"

void IncrementalDataBase::SetBasePrice(int value) {
  basePrice = value;
  TriggerUpdated();
}

int IncrementalDataBase::CurrentStep() const { return currentStep ? currentStep->Value() : 0; }

int IncrementalDataBase::Price() const {
  if (currentStep && _priceStrategy) return _priceStrategy->GetPrice(*this, CurrentStep());
  return basePrice;
}

bool IncrementalDataBase::IsAvailable() const {
  if (!currentLevel) return true;
  return currentLevel->Value() >= availabilityLevel;
}

bool IncrementalDataBase::IsAtMaxStep() const { return maxStep >= 0 && CurrentStep() >= maxStep; }

void IncrementalDataBase::Initialize() {
  // Needs a step asset, although CurrentStep and Price manage without one.
  currentStep->AddOnValueChange(Delegate<int>(this, &IncrementalDataBase::OnStepChanged));
  // A saved step is applied here, which already notifies the callback above.
  ScriptableDataExtension::RegisterForPersistence(*currentStep);
}

void IncrementalDataBase::IncreaseStep() {
  if (!IsAtMaxStep()) currentStep->Add(1);
}

void IncrementalDataBase::TriggerUpdated() {
  if (!IncrementalUpdated.Empty()) IncrementalUpdated.Raise(this);
}

void IncrementalDataBase::OnStepChanged(int /*step*/) { TriggerUpdated(); }
