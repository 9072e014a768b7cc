#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace owie::ads {

// What a load asks for. Our providers need nothing in it; it is here so that callers keep the
// SDK's shape.
struct AdRequest {};

struct AdError {
    std::string message;
};

// Takes out, in order, the entries of `pending` (loads with a `due` game time) whose time has
// come by `now`; the providers answer those loads.
template <class Pending>
std::vector<Pending> TakeDue(std::vector<Pending>& pending, double now) {
    std::vector<Pending> due;
    std::erase_if(pending, [&due, now](Pending& p) {
        if (now + 1e-6 < p.due) return false;
        due.push_back(std::move(p));
        return true;
    });
    return due;
}

struct AdValue {
    int64_t value = 0;
    std::string currencyCode;
};

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {}; }
};

enum class AdPosition { Bottom, Top };

// Events on their way to the main thread. Providers and their ads post from any thread.
class EventQueue {
public:
    void Post(std::function<void()> event);
    // Runs what was posted, in order; what an event posts waits for the next drain.
    void Drain();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
};

// One full-screen ad. The handlers are called on the main thread, during a frame, never from
// inside Show or Destroy.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    virtual ~InterstitialAd() = default;
    std::function<void(AdValue)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(AdError)> OnAdFullScreenContentFailed;

    virtual void Show() = 0;
    // Releases the ad. An ad that is on screen stays until it is closed, but reports nothing
    // more.
    virtual void Destroy() = 0;
    bool IsShowing() const { return showing_; }
    bool IsDestroyed() const { return destroyed_; }

protected:
    explicit InterstitialAd(std::shared_ptr<EventQueue> queue) : queue_(std::move(queue)) {}
    // What a provider reports; each reaches the handler in a later frame, unless the ad has
    // been destroyed by then.
    void ReportOpened(AdValue paid);
    void ReportClosed();
    void ReportClicked();
    void ReportFailed(const std::string& message);
    void Emit(std::function<void(InterstitialAd&)> call);

    std::shared_ptr<EventQueue> queue_;
    bool showing_ = false;
    bool destroyed_ = false;
};

// A strip at the bottom (or top) of the screen.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

// The advertising SDK layer. Providers post load results and ad events to their queue, from
// any thread; Frame hands them to the game on the main thread, once a frame.
class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    using LoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback callback) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;

    // The provider's own per-frame work (timed loads), on the main thread before delivery.
    virtual void Advance() {}

    // The current context's provider; null until one is installed.
    static AdsSdk* Current();
    static void Install(std::unique_ptr<AdsSdk> sdk);
    // Called by the runtime once a frame.
    static void Frame();

protected:
    const std::shared_ptr<EventQueue>& Queue() const { return queue_; }

private:
    std::shared_ptr<EventQueue> queue_ = std::make_shared<EventQueue>();
};

}  // namespace owie::ads
