// The rules for extensions: the default extension the file dialog takes from a pattern and
// gives to a name without one, and the extension of the files a drop may bring.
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

BOOL IsIconFileName(LPCSTR path)
{
    size_t length = path ? std::strlen(path) : 0;
    return length > 4 && length < MAX_PATH_CHARS && lstrcmpi(path + length - 4, ".ico") == 0;
}
