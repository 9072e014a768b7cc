#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/AdsSdk.h"
#include "platform/core/Component.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The game's one contact with the advertising SDK: keeps one interstitial loaded and loads a
// new one after each click or close; offers a bottom banner for the scenes to use.
class AdsManager : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::shared_ptr<owie::ads::BannerView> bannerView;
    std::shared_ptr<owie::ads::InterstitialAd> loadedInterstitial;
    static inline owie::Ref<AdsManager> instance;
    int32_t showAds = 1;

    static AdsManager* Instance();

    void OnCreate() override;

    void LoadInterstitialAd();
    void RegisterEventHandlers(const std::shared_ptr<owie::ads::InterstitialAd>& ad);
    // With no interstitial loaded (the first load still on its way, a failed load, a reload
    // in flight) there is nothing to show: the call logs one line and the game goes on at once.
    void ShowInterstitial();
    void ShowInterstitialCount();
    void LoadBannerAd();
    // Before LoadBannerAd has made the banner there is none to show or hide: one log line.
    void ShowBannerAd();
    void HideBannerAd();

    static void ResetShared();
};

}  // namespace game
