#include "platform/core/Application.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "platform/core/Log.h"

extern char** environ;

namespace owie {
namespace {

struct Child {
    pid_t pid;
    std::string program;
};

std::vector<Child>& Children() {
    static std::vector<Child> children;
    return children;
}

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
    return Spawn("xdg-open", url);
}

bool Application::Spawn(const std::string& program, const std::string& argument) {
    std::string name = program;
    std::string arg = argument;
    std::array<char*, 3> argv = {name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("Could not start " + program + " to open a link");
        return false;
    }
    // Not waited for here: an opener that takes seconds would freeze the frame that long.
    Children().push_back({pid, program});
    return true;
}

void Application::ReapOpeners() {
    std::erase_if(Children(), [](const Child& child) {
        int status = 0;
        pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == 0) return false;
        if (done < 0) return true;  // already collected elsewhere; nothing left to wait for
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            Log::Warning(child.program + " could not open the link (" +
                         (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                            : std::string("killed")) +
                         ")");
        }
        return true;
    });
}

size_t Application::PendingOpeners() {
    return Children().size();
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
