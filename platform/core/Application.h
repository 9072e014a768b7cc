#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace owie {

// The application's requests: quitting, and opening a link with the platform.
class Application {
public:
    static void Quit();
    static bool QuitRequested();
    // Takes back this runtime's quit request; a termination signal is not taken back.
    static void ResetQuit();
    // SIGINT, SIGTERM and SIGHUP ask every runtime of the process for the same quit as closing
    // the window, so the quit step runs and pending preferences are written.
    static void QuitOnTerminationSignals();

    // Opens a link with the platform's opener, once a grown-up has passed the gate. Only https,
    // http, market and mailto links pass; the link is handed over as one argument of a spawned
    // process, never through a shell. Returns false when the link is refused at once (not
    // allowed, or no gate can be shown); `done` then gets false too. Otherwise `done`, if set,
    // learns later whether the link was opened.
    static bool OpenURL(std::string_view url, std::function<void(bool opened)> done = {});
    static bool IsAllowedUrl(std::string_view url);

    // The gate in front of every link: it calls `pass` once a grown-up has answered, and
    // `done` with the outcome either way. Returns false when it cannot be shown now. Without a
    // gate, no link opens.
    using Gate = std::function<bool(const std::string& url, std::function<void()> pass,
                                    std::function<void(bool passed)> done)>;
    static void SetGate(Gate gate);

    using UrlOpener = std::function<bool(const std::string& url)>;
    // Headless runs and tests replace the opener; the default spawns xdg-open.
    static void SetUrlOpener(UrlOpener opener);
    // Starts xdg-open with the link and returns at once; the frame loop collects its exit. A
    // store link becomes the store's web page where no program opens store links, and the link
    // that results must pass IsAllowedUrl() too.
    static bool SpawnOpener(const std::string& url);
    // The store's web page for a store link ("market://details?id=..."), for platforms with no
    // handler for store links; other links come back unchanged.
    static std::string StoreWebPage(const std::string& url);
    // `program argument`, found on PATH, not waited for. An argument that starts with '-' is
    // refused.
    static bool SpawnDetached(const std::string& program, const std::string& argument);
    // A variable the game set in its own environment for itself: the programs it starts (the
    // link opener, the browser behind it) get the family's environment without it. Call
    // before any thread starts, as setting the variable itself must be.
    static void KeepFromChildren(const char* variable);
    // Collects openers that have finished (one warning for each that failed); every frame.
    static void ReapOpeners();
    static size_t PendingOpeners();

private:
    // Set from a signal handler: the process's, not a runtime's.
    static inline std::atomic<bool> terminationSignalled_ = false;
    static_assert(std::atomic<bool>::is_always_lock_free);
};

}  // namespace owie
