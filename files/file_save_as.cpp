// Save As: a name from the file dialog, a question before an existing file is replaced.
#include "files/files.h"

#include "records/state.h"

int FileSaveAs(HWND owner)
{
    if (!ChooseFile(owner, "File Save As ...")) return 2;
    OFSTRUCT of;
    if (OpenFile(FilePick.path, &of, OF_EXIST) != HFILE_ERROR &&
        MessageBox(MainWindow, "Overwrite existing file ?", "Morvane", MB_OKCANCEL | MB_ICONSTOP) != IDOK)
        return 2;
    return WriteIconFile(FilePick.path) == 0 ? 1 : 2;
}
