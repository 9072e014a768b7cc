/*
 * Starts the player as a child process, waits for it to exit and measures that run. RunPlayer
 * reports failures through the result's ok and error fields, and fills in the time and memory only
 * once the child has been waited for. PlayerFile gives such runs paths in a shared temporary
 * folder, and Percentile works alone on values the caller has gathered.
 */
#include "bench/PlayerProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#ifndef OWIE_PLAYER_PATH
#define OWIE_PLAYER_PATH "owie-clinic"
#endif

extern char** environ;

namespace owie::bench {

std::string PlayerFile(const std::string& name) {
    struct Folder {
        std::string path = (std::filesystem::temp_directory_path() / "owie-bench-XXXXXX").string();
        // mkdtemp writes the real name over the X's in path, so path must be declared, and thus
        // initialised, first.
        bool made = ::mkdtemp(path.data()) != nullptr;
        ~Folder() {
            std::error_code ec;
            if (made) std::filesystem::remove_all(path, ec);
        }
    };
    static Folder folder;
    return (folder.made ? folder.path : std::filesystem::temp_directory_path().string()) + "/" +
           name;
}

ProcessRun RunPlayer(const std::vector<std::string>& args) {
    ProcessRun run;
    std::vector<std::string> all = {OWIE_PLAYER_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must stay unchanged until the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    auto began = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        run.error = "cannot start " + all[0];
        return run;
    }
    int status = 0;
    rusage usage{};
    // wait4 also fills in the resource usage of this one child, which waitpid would not.
    if (wait4(pid, &status, 0, &usage) != pid) {
        run.error = "lost the player process";
        return run;
    }
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    run.peakResidentKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) run.error = "the player failed (status " + std::to_string(status) + ")";
    return run;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With 200 values, p = 99 gives rank 198, index 197. p = 0 gives rank 0, which the clamp
    // raises to 1.
    auto rank = static_cast<size_t>(std::ceil(p / 100 * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

}  // namespace owie::bench
