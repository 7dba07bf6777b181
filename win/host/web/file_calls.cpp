// The C library's file calls that the browser's file system answers otherwise. It keeps no
// extended attributes: their calls answer as a Linux file system without them does
// (ENOTSUP), so a save has none to carry. And fsync has nothing to wait for: the page stores
// each file on the drive in IndexedDB as it is closed or renamed (page/host.js), while
// Emscripten's own fsync would suspend the program for a whole sync of the drive, which a
// closing page never finishes.
#include <sys/xattr.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>

extern "C" {

ssize_t listxattr(const char*, char*, size_t)
{
    errno = ENOTSUP;
    return -1;
}

ssize_t getxattr(const char*, const char*, void*, size_t)
{
    errno = ENOTSUP;
    return -1;
}

int fsetxattr(int, const char*, const void*, size_t, int)
{
    errno = ENOTSUP;
    return -1;
}

int fsync(int fd) { return fcntl(fd, F_GETFD) == -1 ? -1 : 0; }
}
