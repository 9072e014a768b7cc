/*
 * Keeps the stored coin total and plays its growth on screen. Take saves the new total first and
 * only then asks the current jar, if there is one, to animate it. Fly splits the amount over
 * several copies of a coin, and each FlyOne adds its share to shown_ on landing, so the displayed
 * number trails the stored one and catches up with the last coin.
 */
#include "game/Scripts/Menu/CoinJar.h"

#include <algorithm>
#include <cstdint>

#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"

namespace game {
namespace {

owie::Ref<CoinJar>& Current() {
    static owie::Ref<CoinJar> jar;
    return jar;
}

}  // namespace

int32_t CoinJar::Coins() {
    return std::max(0, owie::Prefs().GetInt(kKey));
}

CoinJar* CoinJar::Instance() {
    return Current().Get();
}

void CoinJar::Take(int32_t amount, owie::Vec3 from) {
    if (amount <= 0) return;
    // Kept before anything flies: a game closed mid-flight has the coins all the same.
    int64_t total = static_cast<int64_t>(Coins()) + amount;
    // The sum is made in 64 bits and then capped, so 10 more coins on a total of INT32_MAX leave
    // it there instead of overflowing.
    owie::Prefs().SetInt(kKey, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
    owie::Prefs().Save();
    if (CoinJar* jar = Instance()) jar->StartRoutine(jar->Fly(amount, from));
}

void CoinJar::OnCreate() {
    Current() = this;
    // Starts from the stored total, so coins whose flight was cut short in an earlier jar are
    // already counted here.
    shown_ = Coins();
    Show();
}

void CoinJar::OnDestroy() {
    if (Current().Get() == this) Current() = nullptr;
}

void CoinJar::Show() {
    if (countText) countText->text = std::to_string(shown_);
}

void CoinJar::Tapped() {
    SoundManager::PlaySound("SmallParticle");
    if (jarAnimator) jarAnimator->Play("Jiggle", 0, 0);
}

owie::Routine CoinJar::Fly(int32_t amount, owie::Vec3 from) {
    // With no coin to copy, the whole amount is shown at once, so the number still ends up right.
    if (!flyingCoin) {
        shown_ += amount;
        Show();
        co_return;
    }
    int32_t each = amount / kFlyingCoins;
    for (int i = 0; i < kFlyingCoins; ++i) {
        // The last coin carries the remainder. For 50 coins each is 6, seven coins add 42 and the
        // last adds 8; for 5, each is 0 and the last adds all 5.
        int32_t adds = i + 1 == kFlyingCoins ? amount - each * (kFlyingCoins - 1) : each;
        owie::SceneObject* coin = owie::Instantiate(*flyingCoin, flyingCoin->Parent());
        coin->SetActive(true);
        StartRoutine(FlyOne(coin, from, adds));
        co_await owie::Wait(kCoinInterval);
    }
}

// Up in an arc from the popup and down into the jar's mouth, then it counts.
owie::Routine CoinJar::FlyOne(owie::Ref<owie::SceneObject> coin, owie::Vec3 from, int32_t adds) {
    owie::Vec3 to = Object().Position();
    owie::Vec3 top{(from.x + to.x) / 2, std::max(from.y, to.y) + 2.5f, from.z};
    double start = owie::Time::GameTime();
    while (coin) {
        auto t =
            static_cast<float>(std::min(1.0, (owie::Time::GameTime() - start) / kFlightSeconds));
        float u = 1 - t;
        // A quadratic curve pulled toward top without reaching it: halfway, the weights are 1/4,
        // 1/2 and 1/4, so between two points at height 0 the coin peaks at 1.25, not 2.5.
        coin->SetPosition(from * (u * u) + top * (2 * u * t) + to * (t * t));
        if (t >= 1) break;
        co_await owie::NextFrame();
    }
    if (coin) Object().GetWorld().Destroy(coin.Get());
    // Also reached when the coin vanished in flight, so its share is never lost from the display.
    shown_ += adds;
    Show();
    SoundManager::PlaySound("SmallParticle");
    if (jarAnimator) jarAnimator->Play("Catch", 0, 0);
}

void CoinJar::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<CoinJar>("CoinJar")
        .Field("countText", &CoinJar::countText)
        .Field("flyingCoin", &CoinJar::flyingCoin)
        .Field("jarAnimator", &CoinJar::jarAnimator)
        .Operation("Tapped", &CoinJar::Tapped);
}

}  // namespace game
