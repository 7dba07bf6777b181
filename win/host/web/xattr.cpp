// The browser's file system keeps no extended attributes: the C library's calls for them
// answer as a Linux file system without them does (ENOTSUP), so a save has none to carry.
#include <sys/xattr.h>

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
}
