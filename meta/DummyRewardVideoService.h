#pragma once

#include <memory>
#include <string>

#include "meta/IRewardedVideoService.h"

// The game's rewarded-video service: shows nothing. Every video is available, none is ever on
// screen, and every request is rewarded at once, inside ShowRewardedVideo, with the placement as
// reward name and placement name and the amount 1. The life-cycle notifications are never raised.
class DummyRewardVideoService : public IRewardedVideoService {
 public:
  bool IsRewardedVideoAdAvailable() const override { return true; }
  bool IsRewardedVideoAdShowing() const override { return false; }
  const std::string& CurrentRewardedVideoAdPlacement() const override { return currentPlacement_; }

  PlacementEvent& OnRewardedVideoAdSuggested() override { return suggested_; }
  PlacementEvent& OnRewardedVideoAdStarted() override { return started_; }
  PlacementEvent& OnRewardedVideoAdOpened() override { return opened_; }
  PlacementEvent& OnRewardedVideoAdClicked() override { return clicked_; }
  PlacementEvent& OnRewardedVideoAdClosed() override { return closed_; }
  PlacementEvent& OnRewardedVideoAdShowFailed() override { return showFailed_; }
  RewardEvent& OnRewardedVideoAdRewarded() override { return rewarded_; }
  FlagEvent& OnRewardedVideoAdShowingChanged() override { return showingChanged_; }
  FlagEvent& OnRewardedVideoAvailabilityChanged() override { return availabilityChanged_; }

  void InformAdVideoSuggested(const std::string& placement) override;
  bool ShowRewardedVideo(const std::string& placement) override;

  std::unique_ptr<IRewardedVideoService> Clone() const override;

 private:
  std::string currentPlacement_;
  PlacementEvent suggested_, started_, opened_, clicked_, closed_, showFailed_;
  RewardEvent rewarded_;
  FlagEvent showingChanged_, availabilityChanged_;
};
