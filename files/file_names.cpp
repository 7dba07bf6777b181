// The file dialog's rules for extensions: the default extension taken from a pattern, and
// the default extension given to a name without one.
#include "files/files.h"

#include <cstring>

void AdoptExtension(LPSTR defaultExt, LPCSTR fileSpec)
{
    LPCSTR dot = std::strchr(fileSpec, '.');
    if (!dot || std::strpbrk(dot, "*?")) return;
    lstrcpyn(defaultExt, dot, MAX_PATH_CHARS);
}

BOOL AppendDefaultExt(LPSTR text, LPCSTR defaultExt)
{
    if (std::strchr(text, '.')) return TRUE;
    if (std::strlen(text) + std::strlen(defaultExt) >= MAX_PATH_CHARS) return FALSE;
    lstrcat(text, defaultExt);
    return TRUE;
}
