// A process of its own: SDL's memory functions are set before anything of SDL runs, and the
// environment's setters are watched.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/Sprite.h"
#include "tests/platform/sdl/SdlTestSupport.h"

// Every change to the environment made in this process passes here.
std::atomic<int> environmentChanges{0};

extern "C" int setenv(const char* name, const char* value, int overwrite) {
    ++environmentChanges;
    static auto real = reinterpret_cast<int (*)(const char*, const char*, int)>(
        dlsym(RTLD_NEXT, "setenv"));
    return real(name, value, overwrite);
}

extern "C" int unsetenv(const char* name) {
    ++environmentChanges;
    static auto real = reinterpret_cast<int (*)(const char*)>(dlsym(RTLD_NEXT, "unsetenv"));
    return real(name);
}

namespace owie {
namespace {

// Every allocation SDL and SDL_image make passes here. One on a thread other than the test's
// while SDL's video is down is art decoded after SDL was shut down under it.
const std::thread::id kMainThread = std::this_thread::get_id();
std::atomic<int> besideTheTest{0}, afterShutdown{0};

void Note() {
    if (std::this_thread::get_id() == kMainThread) return;
    ++besideTheTest;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) ++afterShutdown;
}
void* Malloc(size_t size) {
    Note();
    return std::malloc(size);
}
void* Calloc(size_t count, size_t size) {
    Note();
    return std::calloc(count, size);
}
void* Realloc(void* p, size_t size) {
    Note();
    return std::realloc(p, size);
}
void Free(void* p) {
    Note();
    std::free(p);
}
const bool kCounted = SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0;

// Hundreds of soft circles: a good part of a second of rasterising at a large size.
std::string HeavySvg() {
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)";
    for (int i = 0; i < 300; ++i) {
        svg += "<circle cx=\"" + std::to_string(i * 37 % 100) + "\" cy=\"" +
               std::to_string(i * 53 % 100) + "\" r=\"" + std::to_string(5 + i % 30) +
               "\" fill=\"#" + std::to_string(100000 + i * 7919 % 899999) + "\" opacity=\"0.3\"/>";
    }
    return svg + "</svg>";
}

// A window that cannot get its fonts fails to open while its first frame's art is still being
// decoded beside it: the decoders are waited for before SDL goes.
TEST(SdlProcessTest, AFailedOpenWaitsForTheFirstFramesArtBeforeShuttingSdlDown) {
    ASSERT_TRUE(kCounted);
    test::UseDummyDrivers();
    test::ScratchDir dir;
    for (const char* name : {"A", "B", "C", "D"}) dir.Write(std::string(name) + ".svg", HeavySvg());
    Sprite::SetDirectory(dir.Path());

    SdlConfig config;
    config.windowWidth = 450;
    config.windowHeight = 800;
    config.hidden = true;
    config.fontDirectory = dir / "no-fonts-here";
    config.firstFrame = [](RenderList& first, std::string*) {
        float x = 0;
        for (const char* name : {"A", "B", "C", "D"}) {
            RenderQuad q = test::Quad({{x, 0}, {x + 100, 100}}, {1, 1, 1, 1}, name);
            q.pixelSize = {1200, 1200};
            first.items.emplace_back(std::move(q));
            x += 100;
        }
        return true;
    };
    SdlBackend backend;
    std::string error;
    auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(backend.Open(config, &error));
    auto took = std::chrono::steady_clock::now() - began;
    EXPECT_NE(error.find("No font"), std::string::npos) << error;
    EXPECT_GT(besideTheTest.load(), 0) << "the art was decoded on threads of its own";
    EXPECT_EQ(afterShutdown.load(), 0)
        << "art decoded after SDL was shut down (the opening took "
        << std::chrono::duration<double>(took).count() << " s)";
    Sprite::SetDirectory("");
}

// Other threads of the game's process may read the environment while the window opens, and
// changing it under them is not safe: opening leaves it alone.
TEST(SdlProcessTest, OpeningTheWindowChangesNoEnvironmentVariable) {
    test::UseDummyDrivers();
    SdlConfig config;
    config.windowWidth = 450;
    config.windowHeight = 800;
    config.hidden = true;
    config.fontDirectory = OWIE_GENERATED_DIR "/fonts";
    SdlBackend backend;
    std::string error;
    int before = environmentChanges.load();
    ASSERT_TRUE(backend.Open(config, &error)) << error;
    backend.Close();
    EXPECT_EQ(environmentChanges.load(), before);
}

}  // namespace
}  // namespace owie
