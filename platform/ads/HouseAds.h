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
//
// Gentle, as ad networks' frequency caps are: no card within `minSecondsBetween` of the last
// one closing, none before the scene `firstAfterScene` has been reached once in this run, and
// none while the grown-ups have switched the cards off (the preference kCardsOnKey is 0). A
// card held back so is not shown and reports nothing: for the game there was no ad to show.
class HouseAds final : public AdsSdk {
public:
    struct Config {
        double fillRate = 1;
        double loadSeconds = 0.5;
        double failToOpenRate = 0;
        double closeAfterSeconds = 0;
        std::string clickUrl;
        double minSecondsBetween = 180;
        std::string firstAfterScene = "Level";
    };
    // Reads "houseAdFillRate", "houseAdLoadSeconds", "houseAdFailToOpenRate",
    // "houseAdCloseAfterSeconds", "houseAdClickUrl" (else "storeAddress"),
    // "houseAdMinSecondsBetween" and "houseAdFirstAfterScene".
    static Config FromSettings();
    explicit HouseAds(Config config);

    // The grown-ups' switch for the cards: 1 (or absent) on, 0 off.
    static constexpr const char* kCardsOnKey = "HouseAdsOn";
    static bool CardsOn();
    static void SetCardsOn(bool on);

    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback callback) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    void Advance() override;

    const Config& Settings() const { return config_; }
    static constexpr double kLongestCloseWait = 3;
    // The pictures take turns: each card starts at the next one and moves on every so often.
    static constexpr int kPictures = 3;
    static constexpr double kPictureSeconds = 4;

    // What the cards share with their provider: when the last one closed, whether play has
    // begun, and whose turn the pictures are.
    struct Pacing {
        double lastClosedAt = -1e9;
        bool playBegun = false;
        int nextPicture = 0;
    };

private:
    struct Pending {
        double due;
        LoadCallback callback;
    };
    Config config_;
    std::shared_ptr<Pacing> pacing_ = std::make_shared<Pacing>();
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
    // The picture shown first; the card steps through the rest while it is up.
    int firstPicture = 0;
    double shownAt = 0;
    // Shows the picture whose turn it is now.
    void UpdatePicture();

private:
    bool gateAsked_ = false;
    int shownPicture_ = -1;
};

void RegisterAdsTypes();

}  // namespace owie::ads
