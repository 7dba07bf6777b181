// The file selection dialog. Until its dialog exists every choice ends as cancelled, so
// that Save As of an untitled image writes nothing.
#include "files/files.h"

int ChooseFile(HWND owner, LPCSTR caption)
{
    lstrcpyn(FilePick.title, caption, MAX_PATH_CHARS);
    return 0;
}
