#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "data/DelegateSet.h"

// What an upgrade button needs from a rewarded-video provider: whether a video can be shown, a way
// to ask for one for an ad placement, and the notifications that report its life cycle and reward.
// Subscribing and unsubscribing are Add and Remove on the notification sets.
class IRewardedVideoService {
 public:
  using PlacementEvent = DelegateSet<const std::string&>;
  // reward name, amount, placement name
  using RewardEvent = DelegateSet<const std::string&, int, const std::string&>;
  using FlagEvent = DelegateSet<bool>;

  virtual ~IRewardedVideoService() = default;

  virtual bool IsRewardedVideoAdAvailable() const = 0;
  virtual bool IsRewardedVideoAdShowing() const = 0;
  // Placement of the last request.
  virtual const std::string& CurrentRewardedVideoAdPlacement() const = 0;

  virtual PlacementEvent& OnRewardedVideoAdSuggested() = 0;
  virtual PlacementEvent& OnRewardedVideoAdStarted() = 0;
  virtual PlacementEvent& OnRewardedVideoAdOpened() = 0;
  virtual PlacementEvent& OnRewardedVideoAdClicked() = 0;
  virtual PlacementEvent& OnRewardedVideoAdClosed() = 0;
  virtual PlacementEvent& OnRewardedVideoAdShowFailed() = 0;
  virtual RewardEvent& OnRewardedVideoAdRewarded() = 0;
  virtual FlagEvent& OnRewardedVideoAdShowingChanged() = 0;
  virtual FlagEvent& OnRewardedVideoAvailabilityChanged() = 0;

  // Reports that a video was suggested to the player for the placement.
  virtual void InformAdVideoSuggested(const std::string& placement) = 0;
  // Asks for a video for the placement; true when the request was accepted.
  virtual bool ShowRewardedVideo(const std::string& placement) = 0;

  // A service of the same kind and settings with no subscribers: every copied button owns its own.
  virtual std::unique_ptr<IRewardedVideoService> Clone() const = 0;
};

// A button's own service. Copying the holder copies the service without its subscribers, so a
// copied button never shares its notifications with the original.
class OwnedRewardedVideoService {
 public:
  OwnedRewardedVideoService() = default;
  template <class T>
  requires std::is_base_of_v<IRewardedVideoService, T> OwnedRewardedVideoService(std::unique_ptr<T> service)
      : service_(std::move(service)) {}
  OwnedRewardedVideoService(const OwnedRewardedVideoService& other)
      : service_(other.service_ ? other.service_->Clone() : nullptr) {}
  OwnedRewardedVideoService& operator=(const OwnedRewardedVideoService& other) {
    if (this != &other) service_ = other.service_ ? other.service_->Clone() : nullptr;
    return *this;
  }
  OwnedRewardedVideoService(OwnedRewardedVideoService&&) = default;
  OwnedRewardedVideoService& operator=(OwnedRewardedVideoService&&) = default;

  IRewardedVideoService* get() const { return service_.get(); }
  IRewardedVideoService* operator->() const { return service_.get(); }
  IRewardedVideoService& operator*() const { return *service_; }
  explicit operator bool() const { return service_ != nullptr; }

 private:
  std::unique_ptr<IRewardedVideoService> service_;
};
