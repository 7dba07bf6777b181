// Dividing a DOS path into its directory and its file name.
#include "files/files.h"

void SplitPath(LPSTR directory, LPSTR name, LPCSTR path)
{
    LPCSTR p = path + lstrlen(path);
    while (p > path) {
        p = AnsiPrev(path, p);
        if (*p == ':' || *p == '\\') {
            lstrcpy(name, p + 1);
            lstrcpyn(directory, path, (int)(p - path) + 2);
            return;
        }
    }
    lstrcpy(name, path);
    directory[0] = '\0';
}
