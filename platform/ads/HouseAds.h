#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdsSdk.h"
#include "platform/core/Component.h"

namespace owie {
class TypeRegistry;
}

namespace owie::ads {

class HouseInterstitial;

// The provider the game ships: our own full-screen cards about health habits (washing hands,
// brushing teeth, a plaster on a knee), drawn from the game's art, with a big close button. The
// fill rate, the load time, how often a show fails and how long the close button waits
// (3 s at most) are settings, so every path can be tried.
class HouseAds final : public AdsSdk {
public:
    struct Config {
        double fillRate = 1;
        double loadSeconds = 0.5;
        double failToOpenRate = 0;
        double closeAfterSeconds = 0;
        std::string clickUrl;
    };
    // Reads "houseAdFillRate", "houseAdLoadSeconds", "houseAdFailToOpenRate",
    // "houseAdCloseAfterSeconds" and "houseAdClickUrl" (else "storeAddress").
    static Config FromSettings();
    explicit HouseAds(Config config) : config_(std::move(config)) {}

    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback callback) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    void Advance() override;

    const Config& Settings() const { return config_; }
    static constexpr double kLongestCloseWait = 3;

private:
    struct Pending {
        double due;
        LoadCallback callback;
    };
    Config config_;
    std::vector<Pending> pending_;
};

// The card on screen ("HouseAdCard" in the ads templates): the picture leads to the gate, the
// close button ends the ad. Also the banner strip, which has no close button.
class HouseAdCard final : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    // Bound to the card's picture and to its close button.
    void CardTapped();
    void CloseTapped();

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;
    // The back key belongs to the card while it is up: it closes the card once the close
    // button works, and does nothing before. A banner leaves it to the scene.
    bool OnBackKey() override;

    // Set by the provider when it puts the card up.
    // Held while the card shows: an ad released by the game stays until it is closed.
    std::shared_ptr<HouseInterstitial> ad;
    std::string clickUrl;
    double closableAt = 0;

private:
    bool gateAsked_ = false;
};

void RegisterAdsTypes();

}  // namespace owie::ads
