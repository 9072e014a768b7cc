#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/backend/headless/ScriptedInput.h"
#include "platform/core/World.h"

namespace owie {

// The game's runtime: content paths, preferences, clock, scenes and the frame loop.
class Player {
public:
    Player();
    ~Player();

    // Everything up to the first scene; false with a message for the user on failure.
    bool Start(const Options& options, std::string* error);
    void Frame();
    // Runs frames until the frame limit or a quit request, then finishes. Returns the exit code.
    int Run();
    // Quit callbacks, pending preferences written, the dump.
    bool Finish(std::string* error);

    World& GetWorld() { return *world_; }
    ScriptedInput& Script() { return script_; }
    int FramesRun() const { return framesRun_; }

    static constexpr double kHeadlessFrame = 1.0 / 60;
    static constexpr int kHeadlessDefaultFrames = 600;

    static std::string ContentDirectory(const Options& options);
    static std::string GeneratedDirectory();
    // The type table, once per process.
    static void RegisterTypes();
    // Where art, animation clips and sound clips are read from.
    static void SetAssetDirectories(const std::string& contentDirectory);

private:
    Options options_;
    std::unique_ptr<World> world_;
    ScriptedInput script_;
    int framesRun_ = 0;
    bool finished_ = false;
};

// --check: prints every problem of every scene; returns the exit code.
int RunSceneCheck(const Options& options);

}  // namespace owie
