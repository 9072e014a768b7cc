/*
 * Provides the game's own full-screen cards and banner strips as an ads provider. A requested load
 * waits in a list until Advance finds it due and posts either a new ad or an error to the queue.
 * Showing the ad opens an overlay whose HouseAdCard component passes taps and closing back to the
 * ad, which reports them to the game. All ads of one provider share a Pacing object, so closing
 * one card delays the next and the pictures carry on from card to card.
 */
#include "platform/ads/HouseAds.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/scene/Overlay.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace owie::ads {

class HouseInterstitial final : public InterstitialAd {
public:
    HouseInterstitial(std::shared_ptr<EventQueue> queue, const HouseAds::Config& config,
                      std::shared_ptr<HouseAds::Pacing> pacing)
        : InterstitialAd(std::move(queue)), config_(config), pacing_(std::move(pacing)) {}
    ~HouseInterstitial() override { CloseCard(); }

    void Show() override {
        // These cases return without any report, so a caller waiting for an opened, closed or
        // failed event gets none.
        if (destroyed_ || showing_ || HeldBack()) return;
        if (Random::Value() < config_.failToOpenRate) {
            ReportFailed("The card could not be shown");
            return;
        }
        SceneObject* overlay = OpenOverlay("Ads", "HouseAdCard");
        auto* card = overlay ? overlay->GetComponent<HouseAdCard>() : nullptr;
        if (!card) {
            // An overlay without the card component could never be closed by a tap, so it is taken
            // down before the failure is reported.
            if (overlay) CloseOverlay(overlay);
            ReportFailed("The card's template is missing");
            return;
        }
        // The card now shares ownership of the ad, so the ad outlives the game's own pointer until
        // the card gives it up in CloseTapped or OnDestroy.
        card->ad = std::static_pointer_cast<HouseInterstitial>(shared_from_this());
        card->clickUrl = config_.clickUrl;
        // The setting is kept between 0 and 3 seconds: 10 becomes 3 and -1 becomes 0.
        double wait = std::clamp(config_.closeAfterSeconds, 0.0, HouseAds::kLongestCloseWait);
        card->closableAt = Time::GameTime() + wait;
        card->shownAt = Time::GameTime();
        card->firstPicture = pacing_->nextPicture;
        // The turn moves on only when a card really opens, so successive cards start at pictures
        // 0, 1, 2 and then 0 again.
        pacing_->nextPicture = (pacing_->nextPicture + 1) % HouseAds::kPictures;
        card->UpdatePicture();
        card_ = overlay;
        ReportOpened({0, "USD"});
    }
    // Only marks the ad: the card stays up, and Emit's check drops whatever is reported from here
    // on. Closing it still updates the pacing.
    void Destroy() override { destroyed_ = true; }

    void Clicked() { ReportClicked(); }
    void Closed() {
        if (!showing_) return;
        card_ = nullptr;
        pacing_->lastClosedAt = Time::GameTime();
        ReportClosed();
    }

private:
    bool HeldBack() const {
        const char* why = nullptr;
        if (!HouseAds::CardsOn()) {
            why = "the grown-ups have switched the cards off";
        } else if (!pacing_->playBegun) {
            // With the default gap of 180 seconds, a card closed at 100 holds the next one back
            // until 280. The small tolerance lets a time that falls short by rounding count as
            // reached. Before any card has closed, lastClosedAt is so far in the past that this
            // test passes.
            why = "no card before the first treatment";
        } else if (Time::GameTime() + 1e-6 < pacing_->lastClosedAt + config_.minSecondsBetween) {
            why = "the last card closed a short while ago";
        }
        if (why) Log::Info(std::string("No house card now: ") + why);
        return why != nullptr;
    }
    void CloseCard() {
        if (card_) CloseOverlay(card_.Get());
        card_ = nullptr;
    }
    HouseAds::Config config_;
    std::shared_ptr<HouseAds::Pacing> pacing_;
    Ref<SceneObject> card_;
};

namespace {

class HouseBanner final : public BannerView {
public:
    explicit HouseBanner(std::string clickUrl) : clickUrl_(std::move(clickUrl)) {}
    ~HouseBanner() override { Hide(); }
    void LoadAd(const AdRequest&) override { loaded_ = true; }
    void Show() override {
        // Needs LoadAd first, and a second Show while the strip is up does not open another.
        if (!loaded_ || strip_) return;
        strip_ = OpenOverlay("Ads", "HouseAdBanner");
        // The strip's card gets no ad, which is how HouseAdCard tells a banner from a full-screen
        // card.
        if (auto* card = strip_ ? strip_->GetComponent<HouseAdCard>() : nullptr)
            card->clickUrl = clickUrl_;
    }
    void Hide() override {
        if (strip_) CloseOverlay(strip_.Get());
        strip_ = nullptr;
    }
    void Destroy() override {
        Hide();
        loaded_ = false;
    }

private:
    std::string clickUrl_;
    bool loaded_ = false;
    Ref<SceneObject> strip_;
};

}  // namespace

HouseAds::Config HouseAds::FromSettings() {
    Config c;
    // Each default is the value Config already holds, so an absent setting keeps the one declared
    // in the header.
    c.fillRate = Settings::GetNumber("houseAdFillRate", c.fillRate);
    c.loadSeconds = Settings::GetNumber("houseAdLoadSeconds", c.loadSeconds);
    c.failToOpenRate = Settings::GetNumber("houseAdFailToOpenRate", c.failToOpenRate);
    c.closeAfterSeconds = Settings::GetNumber("houseAdCloseAfterSeconds", c.closeAfterSeconds);
    c.clickUrl = Settings::GetString("houseAdClickUrl", Settings::GetString("storeAddress"));
    c.minSecondsBetween = Settings::GetNumber("houseAdMinSecondsBetween", c.minSecondsBetween);
    c.firstAfterScene = Settings::GetString("houseAdFirstAfterScene", c.firstAfterScene);
    return c;
}

HouseAds::HouseAds(Config config) : config_(std::move(config)) {
    // With no scene named there is nothing to wait for, so cards are allowed from the start.
    pacing_->playBegun = config_.firstAfterScene.empty();
}

bool HouseAds::CardsOn() {
    return Prefs().GetInt(kCardsOnKey, 1) != 0;
}

void HouseAds::SetCardsOn(bool on) {
    Prefs().SetInt(kCardsOnKey, on ? 1 : 0);
}

void HouseAds::LoadInterstitial(const std::string&, const AdRequest&, LoadCallback callback) {
    pending_.push_back({Time::GameTime() + config_.loadSeconds, std::move(callback)});
}

void HouseAds::Advance() {
    // Checked each frame and never reset, so leaving the scene later does not hold cards back
    // again.
    if (!pacing_->playBegun && SceneManager::Get().ActiveScene().name == config_.firstAfterScene)
        pacing_->playBegun = true;
    for (auto& p : TakeDue(pending_, Time::GameTime())) {
        if (Random::Value() < config_.fillRate) {
            // The posted event holds the new ad, which keeps it alive until the callback receives
            // it.
            auto ad = std::make_shared<HouseInterstitial>(Queue(), config_, pacing_);
            Queue()->Post([cb = p.callback, ad] { cb(ad, std::nullopt); });
        } else {
            Queue()->Post([cb = p.callback] { cb(nullptr, AdError{"No house ad to show"}); });
        }
    }
}

std::shared_ptr<BannerView> HouseAds::CreateBanner(const std::string&, AdSize, AdPosition) {
    return std::make_shared<HouseBanner>(config_.clickUrl);
}

void HouseAdCard::CardTapped() {
    // Only a grown-up's answer at the gate counts as a click.
    if (gateAsked_ || clickUrl.empty()) return;
    // Further taps are ignored until the answer arrives, so one card cannot open several gates at
    // once.
    gateAsked_ = true;
    // The answer may come after the card has gone, so the callback holds a Ref and tests it before
    // touching the card.
    Ref<HouseAdCard> self = this;
    Application::OpenURL(clickUrl, [self](bool opened) {
        if (!self) return;
        self->gateAsked_ = false;
        if (self->ad && opened) self->ad->Clicked();
    });
}

void HouseAdCard::CloseTapped() {
    if (Time::GameTime() + 1e-6 < closableAt) return;
    CloseOverlay(&Object());
    // Moving the ad out first leaves the member null, so the later OnDestroy does not report the
    // closing a second time.
    if (auto shown = std::move(ad)) shown->Closed();
}

void HouseAdCard::OnEnable() {
    auto* canvas = Object().GetComponent<Canvas>();
    Input::AddBackKeyTaker(*this, canvas ? canvas->sortingOrder : 0);
}

void HouseAdCard::OnDisable() {
    Input::RemoveBackKeyTaker(*this);
}

bool HouseAdCard::OnBackKey() {
    // Without an ad this is a banner, and a card already being destroyed has had its turn; in both
    // cases the key is left to others.
    if (!ad || Object().PendingDestroy()) return false;
    CloseTapped();
    // The key counts as used even when CloseTapped refused because the wait is not over.
    return true;
}

void HouseAdCard::UpdatePicture() {
    SceneObject* pictures = Object().Find("Card/Pictures");
    if (!pictures || pictures->ChildCount() == 0) return;
    // Whole turns since the card was shown: with firstPicture 2 and three pictures, 9 seconds
    // gives 2 turns, and (2 + 2) % 3 shows picture 1.
    auto turns = static_cast<int>((Time::GameTime() - shownAt) / HouseAds::kPictureSeconds);
    int picture = (firstPicture + std::max(0, turns)) % pictures->ChildCount();
    // Called every frame, so the children are switched only when the picture changes; the initial
    // -1 makes the first call always switch.
    if (picture == shownPicture_) return;
    shownPicture_ = picture;
    for (int i = 0; i < pictures->ChildCount(); ++i) pictures->Child(i)->SetActive(i == picture);
}

// The close button shows whether it works yet: faint while it waits, solid once it does.
void HouseAdCard::OnFrame() {
    SceneObject* close = Object().Find("Card/CloseButton");
    if (auto* image = close ? close->GetComponent<Image>() : nullptr)
        image->color.a = Time::GameTime() + 1e-6 < closableAt ? 0.35f : 1.0f;
    // The banner strip has no pictures to turn.
    if (ad) UpdatePicture();
}

// The card taken away by anything but its close button (a shutdown) still ends the ad.
void HouseAdCard::OnDestroy() {
    if (auto shown = std::move(ad)) shown->Closed();
}

void HouseAdCard::RegisterType(TypeRegistry& registry) {
    registry.Add<HouseAdCard>("HouseAdCard")
        .Operation("CardTapped", &HouseAdCard::CardTapped)
        .Operation("CloseTapped", &HouseAdCard::CloseTapped);
}

void RegisterAdsTypes() {
    HouseAdCard::RegisterType(TypeRegistry::Get());
}

}  // namespace owie::ads
