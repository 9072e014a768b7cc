#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace owie {

// The one wiring of the frame: which services run, and in which order. The player, every test
// fixture and every backend join a world through this, so the order is written once:
// input (cleared for the frame, then the sources in the order added, then the back key's
// takers, then layout), physics steps, pointer dispatch, [component callbacks and routines,
// run by the world], animation and particles, sound, ads, layout and drawing, pending
// preferences written, scene loads.
//
// A runtime serves its world's engine context: the services it attaches keep their state
// there, and all of them detach together when it goes, which must be before its world goes.
class Runtime {
public:
    // The platform's component types and the game's (through `registerGameTypes`), once per
    // process; later calls do nothing.
    static void RegisterTypes(void (*registerGameTypes)());
    // Where art, animation clips, templates and sound clips are read from.
    static void SetAssetDirectories(const std::string& contentDirectory,
                                    const std::string& soundDirectory);

    explicit Runtime(World& world);
    // Leaves the world without services; the world itself lives on.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // A source of the frame's input (a window's events, scripted events, a test's feed, the
    // bot). Sources run each frame in the order added, after the input state is cleared and
    // before layout, so that what they press is hit-tested against this frame's layout.
    // Returns an id for RemoveInput.
    int AddInput(std::function<void()> source);
    void RemoveInput(int id);
    // Drawing, for a backend with a screen; headless runs have none.
    void SetRenderer(std::function<void()> draw);

private:
    World& world_;
    std::vector<std::pair<int, std::function<void()>>> inputs_;
    int nextInput_ = 1;
    std::function<void()> draw_;
    // Last, so the services detach first.
    WorldHooks hooks_;
};

}  // namespace owie
