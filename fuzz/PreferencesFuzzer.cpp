// The preference file as the game finds it on disk: any bytes must open (or be set aside), and
// what opens must save and open again with the same keys. What the reader keeps of any bytes
// writes out and reads back whole.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceFile.h"
#include "platform/store/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (owie::Log::SetStderr(false), true);
    (void)quiet;
    std::filesystem::remove_all(owie::fuzz::ScratchFolder());
    std::filesystem::create_directories(owie::fuzz::ScratchFolder());
    const std::string path = owie::fuzz::WriteScratch("preferences.json", data, size);

    const owie::PreferenceText text =
        owie::ReadPreferenceText({reinterpret_cast<const char*>(data), size});
    const owie::PreferenceText written =
        owie::ReadPreferenceText(owie::WritePreferenceText(text.values));
    if (!written.problems.empty() || written.values != text.values) __builtin_trap();

    owie::PreferenceStore store;
    std::string error;
    if (!store.Open(path, &error)) return 0;
    for (const char* key : {"Deca", "appStartedNumber", "SoundOn", "VremeQuit", "VremeBrojaca"}) {
        (void)store.GetInt(key);
        (void)store.GetFloat(key);
        (void)store.GetString(key);
    }
    store.SetInt("appStartedNumber", store.GetInt("appStartedNumber") + 1 > 0 ? 1 : 2);
    if (!store.Save()) __builtin_trap();
    owie::PreferenceStore again;
    if (!again.Open(path, &error)) __builtin_trap();
    if (again.GetInt("appStartedNumber") != store.GetInt("appStartedNumber")) __builtin_trap();
    if (again.GetString("Deca") != store.GetString("Deca")) __builtin_trap();
    return 0;
}
