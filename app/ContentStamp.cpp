/*
 * Builds a one-line text that identifies this program together with its content, and compares that
 * text with a stamp file or writes it there. Fingerprint joins the build id read from the running
 * program's own memory with a hash folded over the content files. The hash depends on the order of
 * its inputs, so files are sorted and folders are added in a fixed sequence. A failure along the
 * way gives an empty fingerprint, which Matches refuses.
 */
#include "app/ContentStamp.h"

#include "platform/core/FileBytes.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

namespace owie::ContentStamp {
namespace {

// The linker's hash of this program (its GNU build id), so a stamp never outlives the code
// that checked.
std::string BuildId() {
    std::string id;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The program itself comes first, with an empty name.
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                // Note segments are already mapped with the program, so the id is read from memory
                // at the load base plus the segment's address, without opening the executable.
                if (ph.p_type != PT_NOTE) continue;
                // NOLINTNEXTLINE(performance-no-int-to-ptr): ELF gives addresses as integers.
                const char* at = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
                const char* end = at + ph.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
                    const char* name = at + sizeof(ElfW(Nhdr));
                    // Name and descriptor are each padded to a multiple of 4, as the next field
                    // starts on that boundary: a size of 5 becomes (5 + 3) & ~3 = 8, while 4 stays
                    // 4.
                    const char* desc = name + ((note->n_namesz + 3) & ~3u);
                    // The name size counts the closing zero, so "GNU" has size 4 and only three
                    // characters are compared. The last test keeps the descriptor inside the
                    // segment before its bytes are read.
                    if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                        std::string_view(name, 3) == "GNU" && desc + note->n_descsz <= end) {
                        auto* hex = static_cast<std::string*>(out);
                        for (uint32_t b = 0; b < note->n_descsz; ++b) {
                            char two[3];
                            std::snprintf(two, sizeof two, "%02x",
                                          static_cast<unsigned char>(desc[b]));
                            *hex += two;
                        }
                        return 1;
                    }
                    at = desc + ((note->n_descsz + 3) & ~3u);
                }
            }
            // A non-zero return ends the iteration after the first object. Shared libraries are
            // therefore not searched, and a program without the note leaves the id empty.
            return 1;
        },
        &id);
    return id;
}

struct Hasher {
    uint64_t value = 0xcbf29ce484222325ull;
    void Add(std::string_view bytes) {
        uint64_t h = std::hash<std::string_view>{}(bytes);
        // The old value is mixed into each step, so the same pieces added in another order give
        // another result.
        value ^= h + 0x9e3779b97f4a7c15ull + (value << 6) + (value >> 2);
    }
};

// Every file below `folder` in name order: its path from `root`, its size, and its bytes when
// `withBytes`. False when something cannot be read.
bool AddFolder(Hasher& hash, const std::string& root, const std::string& folder, bool withBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string dir = folder.empty() ? root : root + "/" + folder;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    }
    if (ec) return false;
    // Directory iteration has no fixed order; without the sort, unchanged content could hash
    // differently.
    std::sort(files.begin(), files.end());
    std::string bytes;
    for (const auto& file : files) {
        // Cutting the root off lets the same content in another place keep its hash, while
        // renaming or moving a file within it changes the hash.
        hash.Add(std::string_view(file).substr(root.size()));
        if (withBytes) {
            if (!ReadFileBytes(file, bytes)) return false;
            hash.Add(bytes);
        } else {
            struct stat st {};
            if (::stat(file.c_str(), &st) != 0) return false;
            hash.Add(std::to_string(st.st_size));
        }
    }
    return true;
}

}  // namespace

std::string Fingerprint(const std::string& content, const std::string& sounds) {
    std::string id = BuildId();
    if (id.empty() || content.empty() || sounds.empty()) return "";
    Hasher hash;
    // A scene's references reach these; art and clips are only looked up by name.
    std::string settings;
    bool ok =
        AddFolder(hash, content, "scenes", true) && AddFolder(hash, content, "templates", true) &&
        AddFolder(hash, content, "animations", true) && AddFolder(hash, content, "art", false) &&
        AddFolder(hash, sounds, "", false) && ReadFileBytes(content + "/settings.json", settings);
    if (!ok) return "";
    hash.Add(settings);
    char hex[17];
    // Sixteen hex digits with leading zeros, plus the closing zero, fill the 17 characters
    // exactly.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash.value));
    return id + " " + hex;
}

bool Matches(const std::string& path, const std::string& fingerprint) {
    if (fingerprint.empty() || path.empty()) return false;
    std::ifstream in(path);
    std::string line;
    return std::getline(in, line) && line == fingerprint;
}

bool Write(const std::string& path, const std::string& fingerprint, std::string* error) {
    std::ofstream out(path, std::ios::trunc);
    out << fingerprint << "\n";
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // stream's state tested next.
    out.close();
    if (!out) {
        if (error) *error = "Cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace owie::ContentStamp
