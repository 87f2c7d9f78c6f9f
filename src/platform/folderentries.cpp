#include "platform/folderentries.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace FolderEntries {

bool ForEach(const QByteArray &nativePath, const std::function<void(const char *name, unsigned char kind)> &take)
{
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A small batch on the stack: the directory stream of the C library takes
    // 32 KB from the heap, and a fresh heap block costs a start-up several
    // pages first touched.
    alignas(dirent64) char batch[2048];
    for (;;) {
        const ssize_t got = ::getdents64(fd, batch, sizeof batch);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(batch + at);
            at += entry->d_reclen;
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            take(name, entry->d_type);
        }
    }
    ::close(fd);
    return true;
}

} // namespace FolderEntries
