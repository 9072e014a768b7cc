/*
 * Sizes the buffer from the open descriptor, then fills it.
 */
#include "platform/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace owie {

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    bytes.resize(ok ? static_cast<size_t>(st.st_size) : 0);
    size_t got = 0;
    while (ok && got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // A read may return fewer bytes than asked, hence the loop; ending early counts as failure
        // and leaves the unread tail zeroed.
        if (n <= 0) ok = false;
        got += n > 0 ? static_cast<size_t>(n) : 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace owie
