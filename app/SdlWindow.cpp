/*
 * Adapts SdlBackend to the GameWindow interface: every call goes straight to the one backend the
 * window holds by value, so both live and die together.
 */
#include "app/GameWindow.h"

namespace owie {
namespace {

class SdlWindow final : public GameWindow {
public:
    bool Open(const SdlConfig& config, std::string* error) override {
        return backend_.Open(config, error);
    }
    FrameEvents PumpEvents() override { return backend_.PumpEvents(); }
    void Draw(const RenderList& list) override { backend_.Draw(list); }
    bool SaveScreenshot(const std::string& pngPath, std::string* error) override {
        return backend_.SaveScreenshot(pngPath, error);
    }
    void StartAudio() override { backend_.StartAudio(); }
    AudioDevice* Audio() override { return backend_.Audio(); }
    SdlCacheStats CacheStats() const override { return backend_.CacheStats(); }
    WindowPlacement Placement() const override { return backend_.Placement(); }

private:
    SdlBackend backend_;
};

}  // namespace

std::unique_ptr<GameWindow> MakeSdlWindow() {
    return std::make_unique<SdlWindow>();
}

}  // namespace owie

// The C name is unmangled, so dlsym can find it. Ownership leaves as a raw pointer, and the caller
// must take it over, as MakeGameWindow does in app/WindowModule.cpp.
extern "C" owie::GameWindow* OwieMakeWindow() {
    return owie::MakeSdlWindow().release();
}
