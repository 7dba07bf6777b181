// Save: to the current file at once, or through Save As when the image is untitled; and
// the question that offers it before the image in hand is given up.
#include "files/files.h"

#include "image/image.h"
#include "records/state.h"

#include <string>

int FileSave(HWND owner)
{
    if (!(SavedImage.flags & SLOT_HAS_BUFFERS)) return FileSaveAs(owner);
    std::string path = std::string(SavedImage.dir) + SavedImage.name;
    return WriteIconFile(path.c_str()) == 0 ? 1 : NOT_SAVED;
}

int QuerySaveChanges()
{
    if (!ImageChanged()) return 1;
    int answer = MessageBox(MainWindow, "Do you wish to save changes ?", "Morvane", MB_YESNOCANCEL | MB_ICONSTOP);
    if (answer == IDYES) return FileSave(MainWindow);
    return answer == IDNO ? IDNO : NOT_SAVED;
}
