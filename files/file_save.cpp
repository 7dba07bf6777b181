// Save: to the current file at once, or through Save As when the image is untitled.
#include "files/files.h"

#include "image/image.h"

#include <string>

int FileSave(HWND owner)
{
    if (!(SavedImage.flags & SLOT_HAS_BUFFERS)) return FileSaveAs(owner);
    std::string path = std::string(SavedImage.dir) + SavedImage.name;
    return WriteIconFile(path.c_str()) == 0 ? 1 : 2;
}
