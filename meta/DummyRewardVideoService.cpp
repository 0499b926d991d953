#include "meta/DummyRewardVideoService.h"

void DummyRewardVideoService::InformAdVideoSuggested(const std::string& placement) { suggested_.Raise(placement); }

bool DummyRewardVideoService::ShowRewardedVideo(const std::string& placement) {
  currentPlacement_ = placement;
  // Raised from a copy: a subscriber may ask for the next video from inside its handler.
  const std::string name = placement;
  rewarded_.Raise(name, 1, name);
  return true;
}

std::unique_ptr<IRewardedVideoService> DummyRewardVideoService::Clone() const {
  auto copy = std::make_unique<DummyRewardVideoService>();
  copy->currentPlacement_ = currentPlacement_;
  return copy;
}
