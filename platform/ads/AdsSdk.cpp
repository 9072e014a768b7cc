/*
 * Carries ad events from providers to the game's handlers on the main thread. An ad's reports are
 * wrapped by Emit and posted to the provider's locked queue, which Frame drains once a frame after
 * the provider's own work. The provider itself lives in the current engine context.
 */
#include "platform/ads/AdsSdk.h"

#include <utility>

#include "platform/core/EngineContext.h"

namespace owie::ads {
namespace {

struct InstalledSdk {
    std::unique_ptr<AdsSdk> sdk;
};

std::unique_ptr<AdsSdk>& Installed() {
    return EngineContext::Current().Service<InstalledSdk>().sdk;
}

}  // namespace

void EventQueue::Post(std::function<void()> event) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(event));
}

void EventQueue::Drain() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out frees the lock before the events run, so an event may post another
        // without deadlock.
        now.swap(posted_);
    }
    for (auto& event : now) event();
}

void InterstitialAd::Emit(std::function<void(InterstitialAd&)> call) {
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    queue_->Post([self, call = std::move(call)] {
        auto ad = self.lock();
        // Checked at delivery, so an ad destroyed after posting stays silent too, and the weak
        // pointer keeps queued events from prolonging its life.
        if (ad && !ad->destroyed_) call(*ad);
    });
}

void InterstitialAd::ReportOpened(AdValue paid) {
    showing_ = true;
    Emit([](InterstitialAd& ad) {
        if (ad.OnAdFullScreenContentOpened) ad.OnAdFullScreenContentOpened();
    });
    Emit([](InterstitialAd& ad) {
        if (ad.OnAdImpressionRecorded) ad.OnAdImpressionRecorded();
    });
    Emit([paid](InterstitialAd& ad) {
        if (ad.OnAdPaid) ad.OnAdPaid(paid);
    });
}

void InterstitialAd::ReportClosed() {
    showing_ = false;
    Emit([](InterstitialAd& ad) {
        if (ad.OnAdFullScreenContentClosed) ad.OnAdFullScreenContentClosed();
    });
}

void InterstitialAd::ReportClicked() {
    Emit([](InterstitialAd& ad) {
        if (ad.OnAdClicked) ad.OnAdClicked();
    });
}

void InterstitialAd::ReportFailed(const std::string& message) {
    Emit([message](InterstitialAd& ad) {
        if (ad.OnAdFullScreenContentFailed) ad.OnAdFullScreenContentFailed(AdError{message});
    });
}

AdsSdk* AdsSdk::Current() {
    return Installed().get();
}

void AdsSdk::Install(std::unique_ptr<AdsSdk> sdk) {
    Installed() = std::move(sdk);
}

void AdsSdk::Frame() {
    if (AdsSdk* sdk = Current()) {
        // Advance goes first, so a load it answers is delivered in the same frame.
        sdk->Advance();
        sdk->queue_->Drain();
    }
}

}  // namespace owie::ads
