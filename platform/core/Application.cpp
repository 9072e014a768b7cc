#include "platform/core/Application.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/Log.h"

extern char** environ;

namespace owie {
namespace {

Application::UrlOpener& Opener() {
    static Application::UrlOpener opener = &Application::SpawnOpener;
    return opener;
}

}  // namespace

bool Application::IsAllowedUrl(std::string_view url) {
    static constexpr std::array<std::string_view, 4> schemes = {"https://", "http://", "market://",
                                                                "mailto:"};
    if (url.size() > 2048) return false;
    // No spaces or control characters: the opener must see exactly one plain link.
    if (std::any_of(url.begin(), url.end(), [](char ch) {
            auto c = static_cast<unsigned char>(ch);
            return c <= 0x20 || c == 0x7f;
        })) {
        return false;
    }
    for (std::string_view scheme : schemes) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    }
    return false;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("Refused to open a link that is not an http, https, market or mailto address");
        return false;
    }
    return Opener()(std::string(url));
}

void Application::SetUrlOpener(UrlOpener opener) {
    Opener() = opener ? std::move(opener) : UrlOpener(&Application::SpawnOpener);
}

bool Application::SpawnOpener(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs; its player sets an opener of its own.
    (void)url;
    Log::Error("Could not open a link: no link opener in this build");
    return false;
#else
    std::string program = "xdg-open";
    std::array<char*, 3> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("Could not start xdg-open to open a link");
        return false;
    }
    // xdg-open hands over to the browser and returns quickly; reap it so no zombie stays.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

void Application::QuitOnTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = [](int) { Quit(); };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace owie
