/*
 * Keeps an interstitial ready ahead of need and drives the bottom banner. Creation makes the
 * component persistent, fills in the ad unit ids and starts the first load; the SDK's callback
 * stores the ad and attaches its handlers, and a click or close starts the next load. Showing
 * works only with what is already stored, so the game never waits for an ad. Callbacks hold a Ref
 * to the component and test it, because they can arrive after it is gone.
 */
#include "game/Scripts/AdsManager/AdsManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

using owie::Log;
namespace ads = owie::ads;

namespace {

// Paid, impression, opened and failed only log; one of each serves every interstitial.
void OnPaid(ads::AdValue value) {
    Log::Info("Interstitial ad paid " + std::to_string(value.value) + " " + value.currencyCode +
              ".");
}
void OnImpression() {
    Log::Info("Interstitial ad recorded an impression.");
}
void OnOpened() {
    Log::Info("Interstitial ad full screen content opened.");
}
void OnFailed(ads::AdError error) {
    Log::Error("Interstitial ad failed to open full screen content with error : " + error.message);
}

}  // namespace

// The scene is searched only while the cached reference is empty, and only if a world exists. The
// result can be null, so callers have to test it.
AdsManager* AdsManager::Instance() {
    if (!instance && owie::World::HasCurrent())
        instance = owie::World::Current().FindObjectOfType<AdsManager>();
    return instance.Get();
}

void AdsManager::ResetShared() {
    instance = nullptr;
}

void AdsManager::OnCreate() {
    Object().SetName("AdsManager");
    Object().GetWorld().MarkPersistent(&Object());
    // An id set on the component wins; the settings are asked only for an empty one. This has to
    // come before the load below, which passes the interstitial id to the SDK.
    if (interstitialAdUnitId.empty())
        interstitialAdUnitId = owie::Settings::GetString("interstitialAdUnitId");
    if (bannerAdUnitId.empty()) bannerAdUnitId = owie::Settings::GetString("bannerAdUnitId");
    LoadInterstitialAd();
}

void AdsManager::LoadInterstitialAd() {
    // The old ad is destroyed and cleared before the new request, so while a load is under way, or
    // if it fails, loadedInterstitial is null and ShowInterstitial simply goes on.
    if (loadedInterstitial) {
        loadedInterstitial->Destroy();
        loadedInterstitial = nullptr;
    }
    ads::AdsSdk* sdk = ads::AdsSdk::Current();
    // Without an SDK no ad is ever stored, and the show calls only log.
    if (!sdk) return;
    owie::Ref<AdsManager> self = this;
    sdk->LoadInterstitial(
        interstitialAdUnitId, ads::AdRequest{},
        [self](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
            if (!self || !ad || error) return;
            self->loadedInterstitial = ad;
            self->RegisterEventHandlers(ad);
        });
}

// The handlers capture the component and not the ad: an ad holding a shared pointer to itself
// through its own handlers would never be freed.
void AdsManager::RegisterEventHandlers(const std::shared_ptr<ads::InterstitialAd>& ad) {
    owie::Ref<AdsManager> self = this;
    ad->OnAdPaid = &OnPaid;
    ad->OnAdImpressionRecorded = &OnImpression;
    ad->OnAdClicked = [self] {
        Log::Info("Interstitial ad was clicked.");
        if (self) self->LoadInterstitialAd();
    };
    ad->OnAdFullScreenContentOpened = &OnOpened;
    ad->OnAdFullScreenContentClosed = [self] {
        Log::Info("Interstitial ad full screen content closed.");
        if (self) self->LoadInterstitialAd();
    };
    ad->OnAdFullScreenContentFailed = &OnFailed;
}

void AdsManager::ShowInterstitial() {
    if (!loadedInterstitial) {
        Log::Info("No interstitial ad is loaded; going on without one");
        return;
    }
    loadedInterstitial->Show();
}

void AdsManager::ShowInterstitialCount() {
    // With the default start of 1, the first call only raises the count to 2; the second shows and
    // sets it back to 1, so every second call asks for an ad. The count goes back even when none
    // was loaded, and that turn is not made up later.
    if (showAds >= 2) {
        ShowInterstitial();
        showAds = 1;
    } else {
        ++showAds;
    }
}

void AdsManager::LoadBannerAd() {
    ads::AdsSdk* sdk = ads::AdsSdk::Current();
    // The banner is created once and kept; later calls only load a new ad into the same view. With
    // no SDK it stays null and nothing is loaded.
    if (!bannerView && sdk)
        bannerView =
            sdk->CreateBanner(bannerAdUnitId, ads::AdSize::Banner(), ads::AdPosition::Bottom);
    if (bannerView) bannerView->LoadAd(ads::AdRequest{});
}

void AdsManager::ShowBannerAd() {
    if (!bannerView) {
        Log::Info("No banner to show: LoadBannerAd makes it");
        return;
    }
    bannerView->Show();
}

void AdsManager::HideBannerAd() {
    if (!bannerView) {
        Log::Info("No banner to hide");
        return;
    }
    bannerView->Hide();
}

void AdsManager::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<AdsManager>("AdsManager")
        .Field("interstitialAdUnitId", &AdsManager::interstitialAdUnitId)
        .Field("showAds", &AdsManager::showAds)
        .Operation("LoadInterstitialAd", &AdsManager::LoadInterstitialAd)
        .Operation("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Operation("ShowInterstitialCount", &AdsManager::ShowInterstitialCount)
        .Operation("LoadBannerAd", &AdsManager::LoadBannerAd)
        .Operation("ShowBannerAd", &AdsManager::ShowBannerAd)
        .Operation("HideBannerAd", &AdsManager::HideBannerAd);
}

}  // namespace game
