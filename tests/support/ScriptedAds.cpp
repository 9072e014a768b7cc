/*
 * Plays an ad provider on the game's clock. A load request becomes a pending entry with a due
 * time; Advance turns entries that have come due into an ad or an error and posts the caller's
 * callback to the event queue. Ads and banners write their counts and flags back into the
 * ScriptedAds that made them, so it must outlive them.
 */
#include "tests/support/ScriptedAds.h"

#include "platform/core/Time.h"

namespace owie::ads {
namespace {

class ScriptedInterstitial final : public InterstitialAd {
public:
    ScriptedInterstitial(std::shared_ptr<EventQueue> queue, ScriptedAds& sdk)
        : InterstitialAd(std::move(queue)), sdk_(sdk) {}

    void Show() override {
        if (destroyed_ || showing_) return;
        // Counted before the outcome is chosen, so a show that fails to open counts too.
        ++sdk_.shows;
        if (!sdk_.failNextShow.empty()) {
            ReportFailed(sdk_.failNextShow);
            sdk_.failNextShow.clear();
            return;
        }
        ReportOpened({1200, "USD"});
    }
    void Destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        ++sdk_.destroys;
    }
    void Click() { ReportClicked(); }
    void Close() {
        if (showing_) ReportClosed();
        showing_ = false;
    }

private:
    ScriptedAds& sdk_;
};

class ScriptedBanner final : public BannerView {
public:
    explicit ScriptedBanner(ScriptedAds& sdk) : sdk_(sdk) {}
    void LoadAd(const AdRequest&) override { ++sdk_.bannerLoads; }
    void Show() override { sdk_.bannerShown = true; }
    void Hide() override { sdk_.bannerShown = false; }
    void Destroy() override { sdk_.bannerShown = false; }

private:
    ScriptedAds& sdk_;
};

}  // namespace

void ScriptedAds::LoadInterstitial(const std::string& adUnitId, const AdRequest&,
                                   LoadCallback callback) {
    loadedUnits.push_back(adUnitId);
    // The outcome is fixed when the load is asked for: with seconds = 2 at game time 10 it falls
    // due at 12, whatever the script is changed to later.
    Load load = otherLoads;
    if (!nextLoads.empty()) {
        load = nextLoads.front();
        nextLoads.pop_front();
    }
    pending_.push_back({Time::GameTime() + load.seconds, load, std::move(callback)});
}

void ScriptedAds::Advance() {
    for (auto& p : TakeDue(pending_, Time::GameTime())) {
        if (p.load.fills) {
            auto ad = std::make_shared<ScriptedInterstitial>(Queue(), *this);
            // This list holds only a weak pointer, so the copy captured by the posted callback
            // keeps the ad alive until it is handed over.
            ads_.push_back(ad);
            Queue()->Post([cb = p.callback, ad] { cb(ad, std::nullopt); });
        } else {
            Queue()->Post([cb = p.callback, error = p.load.error] { cb(nullptr, AdError{error}); });
        }
    }
}

std::shared_ptr<InterstitialAd> ScriptedAds::Showing() const {
    for (const auto& weak : ads_) {
        if (auto ad = weak.lock(); ad && ad->IsShowing()) return ad;
    }
    return nullptr;
}

void ScriptedAds::ClickShowing() {
    // The cast holds because Advance puts only ScriptedInterstitial objects in the list.
    if (auto ad = Showing()) static_cast<ScriptedInterstitial&>(*ad).Click();
}

void ScriptedAds::CloseShowing() {
    if (auto ad = Showing()) static_cast<ScriptedInterstitial&>(*ad).Close();
}

std::shared_ptr<BannerView> ScriptedAds::CreateBanner(const std::string&, AdSize, AdPosition) {
    ++bannersCreated;
    return std::make_shared<ScriptedBanner>(*this);
}

}  // namespace owie::ads
