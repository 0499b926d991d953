#pragma once

#include <map>
#include <string>

#include "data/ReferenceBase.h"
#include "data/Singleton.h"
#include "engine/core/Ref.h"

// Loads every data asset of the resources at creation, so all authored defaults are in the store
// before the game reads them, and keeps them referenced while it lives.
class DataBankProxy : public Singleton<DataBankProxy> {
 public:
  void Awake() override;

  const std::map<std::string, engine::Ref<ReferenceBase>>& DataBankLinks() const { return _dataBankLinks; }

 private:
  std::map<std::string, engine::Ref<ReferenceBase>> _dataBankLinks;
};
