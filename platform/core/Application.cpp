#include "platform/core/Application.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

extern char** environ;

namespace owie {
namespace {

struct Child {
    pid_t pid;
    std::string program;
};

struct Requests {
    bool quit = false;
    Application::UrlOpener opener = &Application::SpawnOpener;
    Application::Gate gate;
    // Openers started and not yet collected.
    std::vector<Child> children;
};

Requests& S() {
    return EngineContext::Current().Service<Requests>();
}

std::vector<Child>& Children() {
    return S().children;
}

Application::UrlOpener& Opener() {
    return S().opener;
}

Application::Gate& CurrentGate() {
    return S().gate;
}

}  // namespace

void Application::Quit() {
    S().quit = true;
}

bool Application::QuitRequested() {
    return S().quit || terminationSignalled_;
}

void Application::ResetQuit() {
    S().quit = false;
}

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

bool Application::OpenURL(std::string_view url, std::function<void(bool opened)> done) {
    auto refuse = [&done] {
        if (done) done(false);
        return false;
    };
    if (!IsAllowedUrl(url)) {
        Log::Warning("Refused to open a link that is not an http, https, market or mailto address");
        return refuse();
    }
    if (!CurrentGate()) {
        Log::Warning("No parents' gate is set up, so no link opens");
        return refuse();
    }
    std::string link(url);
    auto opened = std::make_shared<bool>(false);
    auto pass = [link, opened] { *opened = Opener()(link); };
    auto finish = [opened, done](bool passed) {
        if (done) done(passed && *opened);
    };
    if (!CurrentGate()(link, pass, finish)) return refuse();
    return true;
}

void Application::SetGate(Gate gate) {
    CurrentGate() = std::move(gate);
}

std::string Application::StoreWebPage(const std::string& url) {
    const std::string prefix = "market://details?";
    if (url.rfind(prefix, 0) != 0) return url;
    return Settings::GetString("storeWebPage", "https://play.google.com/store/apps/details?") +
           url.substr(prefix.size());
}

void Application::SetUrlOpener(UrlOpener opener) {
    Opener() = opener ? std::move(opener) : UrlOpener(&Application::SpawnOpener);
}

namespace {

std::vector<std::string>& GameOnlyVariables() {
    static std::vector<std::string> names;
    return names;
}

#ifndef __EMSCRIPTEN__
// The environment for a program the game starts: the process's, less what the game set for
// itself. Points into `environ`; use it before the environment changes.
std::vector<char*> ChildEnvironment() {
    std::vector<char*> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        bool ours = std::any_of(GameOnlyVariables().begin(), GameOnlyVariables().end(),
                                [&](const std::string& name) {
                                    return entry.size() > name.size() &&
                                           entry.starts_with(name) && entry[name.size()] == '=';
                                });
        if (!ours) env.push_back(*e);
    }
    env.push_back(nullptr);
    return env;
}
#endif

// Runs a program with the link as its one argument (no shell) and waits for it; returns its
// exit status, or -1 when it could not start. `output` (may be null) gets what it printed.
int Spawn(const char* program, std::vector<std::string> args, std::string* output) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs; its player sets a link opener of its own.
    (void)program;
    (void)args;
    (void)output;
    return -1;
#else
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output && pipe(pipeFds) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    }
    pid_t pid = 0;
    std::vector<char*> env = ChildEnvironment();
    int rc = posix_spawnp(&pid, program, &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[1] >= 0) close(pipeFds[1]);
    if (pipeFds[0] >= 0) {
        char buffer[256];
        ssize_t n = 0;
        while (rc == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            output->append(buffer, static_cast<size_t>(n));
        close(pipeFds[0]);
    }
    if (rc != 0) return -1;
    // The opener hands over to the browser and returns quickly; reap it so no zombie stays.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace

bool Application::SpawnOpener(const std::string& url) {
    std::string link = url;
    // A desktop has no store app: without a handler for store links, open the store's web page.
    if (link.rfind("market:", 0) == 0) {
        std::string handler;
        Spawn("xdg-mime", {"query", "default", "x-scheme-handler/market"}, &handler);
        if (handler.find_first_not_of(" \t\r\n") == std::string::npos) link = StoreWebPage(link);
    }
    // The store's page comes from the settings, which anyone can edit: the link handed over is
    // checked again, whatever it was made from.
    if (!IsAllowedUrl(link)) {
        Log::Warning("Refused to open the store's web page: not an http, https, market or mailto "
                     "address of at most 2048 plain characters");
        return false;
    }
    // Not waited for: a slow opener would freeze the frame; ReapOpeners collects its exit.
    return SpawnDetached("xdg-open", link);
}

bool Application::SpawnDetached(const std::string& program, const std::string& argument) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs; its player sets a link opener of its own.
    (void)argument;
    Log::Error("Could not start " + program + " to open a link");
    return false;
#else
    // The program would read it as one of its options.
    if (argument.rfind('-', 0) == 0) {
        Log::Warning("Refused to hand " + program + " an argument that starts with '-'");
        return false;
    }
    std::string name = program;
    std::string arg = argument;
    std::array<char*, 3> argv = {name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    std::vector<char*> env = ChildEnvironment();
    int rc = posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv.data(), env.data());
    if (rc != 0) {
        Log::Error("Could not start " + program + " to open a link");
        return false;
    }
    // Not waited for here: an opener that takes seconds would freeze the frame that long.
    Children().push_back({pid, program});
    return true;
#endif
}

void Application::KeepFromChildren(const char* variable) {
    GameOnlyVariables().emplace_back(variable);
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
    action.sa_handler = [](int) { terminationSignalled_ = true; };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal or an ended session; a game started with nohup keeps ignoring it.
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &action, nullptr);
}

}  // namespace owie
