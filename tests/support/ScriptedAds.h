#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdsSdk.h"

namespace owie::ads {

// A provider that tests drive: each load succeeds or fails after a set game time, a shown ad
// opens or fails to open, and the test clicks or closes the ad on screen.
class ScriptedAds final : public AdsSdk {
public:
    struct Load {
        bool fills = true;
        double seconds = 0;
        std::string error = "No fill";
    };
    // The outcomes of the next loads, in order; later loads get `otherLoads`.
    std::deque<Load> nextLoads;
    Load otherLoads;
    // Set: the next Show fails to open with this message.
    std::string failNextShow;

    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback callback) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    void Advance() override;

    // The ad on screen, or null.
    std::shared_ptr<InterstitialAd> Showing() const;
    void ClickShowing();
    void CloseShowing();

    // What the game asked for.
    std::vector<std::string> loadedUnits;
    int shows = 0;
    int destroys = 0;
    int bannersCreated = 0;
    int bannerLoads = 0;
    bool bannerShown = false;

private:
    struct Pending {
        double due;
        Load load;
        LoadCallback callback;
    };
    std::vector<Pending> pending_;
    std::vector<std::weak_ptr<InterstitialAd>> ads_;
};

}  // namespace owie::ads
