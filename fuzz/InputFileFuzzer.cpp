// A scripted input file, loaded and played into a world that has nothing to hit.
#include <cstdint>
#include <string>

#include "platform/backend/headless/ScriptedInput.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    owie::ScriptedInput input;
    std::string error;
    if (!input.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz", &error))
        return 0;
    owie::World world;
    owie::Input::Reset();
    for (double t : {0.0, 0.5, 1.0, 10.0, 1e9}) input.Apply(t, world);
    owie::Application::ResetQuit();
    return 0;
}
