/*
 * Gates ads by switches and elapsed unscaled time. Awake admits one live gate and subscribes it to
 * console visibility. The TryShow calls ask the matching CanDisplay call and, on success, stamp
 * the time from which the next interval runs. The life-cycle handlers stop and resume the game
 * through the time scale, which leaves Now() running.
 */
#include "meta/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

float AdsManager::Now() { return static_cast<float>(engine::Time::UnscaledTimeSinceStart()); }

void AdsManager::Awake() {
  if (AdsManager* live = live_.Get(); live && live != this) {
    // A later load of a scene that carries the gate: the first one stays, this one goes before it
    // subscribes to anything.
    engine::Destroy(&gameObject());
    // Leaving here keeps subscribed_ false, so the duplicate's OnDestroy neither unsubscribes nor
    // clears live_.
    return;
  }
  live_ = engine::Ref<AdsManager>(this);
  subscribed_ = ToviConsoleEvents::OnModuleVisibilityChanged.Subscribe(
      Delegate<bool>(this, &AdsManager::OnConsoleVisibilityChanged));
  if (interstitialAdsDelayFromAwake > 0) minTimeBetweenInterstitials = interstitialAdsDelayFromAwake;
  engine::DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
  if (subscribed_) {
    ToviConsoleEvents::OnModuleVisibilityChanged.Unsubscribe(
        Delegate<bool>(this, &AdsManager::OnConsoleVisibilityChanged));
    subscribed_ = false;
  }
  if (live_.Get() == this) live_ = engine::Ref<AdsManager>();
}

bool AdsManager::CanDisplayInterstitial() const {
  // The last time starts at the lowest float, so a first request passes any ordinary interval. The
  // comparison is strict: with an interval of 30, exactly 30 seconds is still refused.
  return (Now() - _lastInterstitialTime) > minTimeBetweenInterstitials && InterstitialEnabled && AdsEnabled;
}

bool AdsManager::CanDisplayRewarded() const {
  return (Now() - _lastRewardedTime) > minTimeBetweenRewarded && RewardedEnabled && AdsEnabled;
}

bool AdsManager::CanDisplayBanner() const { return BannersEnabled && AdsEnabled; }

bool AdsManager::TryShowInterstitial(const std::string&) {
  if (!CanDisplayInterstitial()) return false;
  // Stamped on approval rather than on closing, so time spent watching counts toward the interval.
  _lastInterstitialTime = Now();
  return true;
}

bool AdsManager::TryShowRewardVideo(const std::string&) {
  if (!CanDisplayRewarded()) return false;
  _lastRewardedTime = Now();
  return true;
}

bool AdsManager::LoadBanner(engine::Color) { return CanDisplayBanner(); }

void AdsManager::OnRewardedVideoAdStarted(const std::string&) { engine::Time::SetTimeScale(0); }
void AdsManager::OnRewardedVideoAdClosed(const std::string&) { engine::Time::SetTimeScale(1); }
void AdsManager::OnInterstitialAdOpened() { engine::Time::SetTimeScale(0); }
void AdsManager::OnInterstitialAdClosed() { engine::Time::SetTimeScale(1); }

void AdsManager::OnConsoleVisibilityChanged(bool) {}
