#pragma once

#include <limits>
#include <string>

#include "console/core/Debuggable.h"
#include "data/Singleton.h"
#include "engine/core/Types.h"

// The ads gate: on/off switches and minimum intervals for interstitials, rewarded videos and
// banners. It answers whether an ad may be shown now, records when one was, and pauses the game
// around ads. Intervals run on unscaled time, so a paused game does not stretch them.
//
// One gate per process: it survives scene loads, and a gate made by a later load of a scene that
// contains one removes itself. No ad network is wired; an adapter raises the life-cycle calls.
class AdsManager : public Singleton<AdsManager> {
 public:
  // Enable / Disable Ads (console group "Ads")
  bool InterstitialEnabled = true;
  bool RewardedEnabled = true;
  bool BannersEnabled = true;
  bool AdsEnabled = true;  // master switch

  // Delays
  float minTimeBetweenInterstitials = 0;
  float minTimeBetweenRewarded = 0;
  float interstitialAdsDelayFromAwake = 0;  // when positive, replaces minTimeBetweenInterstitials

  bool CanDisplayInterstitial() const;
  bool CanDisplayRewarded() const;
  bool CanDisplayBanner() const;
  bool TryShowInterstitial(const std::string& placementName);
  bool TryShowRewardVideo(const std::string& placementName);
  bool LoadBanner(engine::Color backgroundColor);

  void OnRewardedVideoAdStarted(const std::string& placement);
  void OnRewardedVideoAdClosed(const std::string& placement);
  void OnInterstitialAdOpened();
  void OnInterstitialAdClosed();
  void OnConsoleVisibilityChanged(bool visible);

  void Awake() override;
  void OnDestroy() override;
  bool WantsFrameHooks() const override { return false; }

 private:
  static float Now();

  float _lastInterstitialTime = std::numeric_limits<float>::lowest();
  float _lastRewardedTime = std::numeric_limits<float>::lowest();
  bool subscribed_ = false;
  static inline engine::Ref<AdsManager> live_;
};

DEBUGGABLE_TYPE(AdsManager, DEBUGGABLE_FIELD(InterstitialEnabled, "Ads"), DEBUGGABLE_FIELD(RewardedEnabled, "Ads"),
                DEBUGGABLE_FIELD(BannersEnabled, "Ads"), DEBUGGABLE_FIELD(AdsEnabled, "Ads"))
