// Save As: a name from the file dialog, a question before an existing file is replaced.
#include "files/files.h"

#include "records/state.h"

int FileSaveAs(HWND owner)
{
    if (!ChooseFile(owner, CHOOSE_TO_SAVE_AS)) return NOT_SAVED;
    OFSTRUCT of;
    if (OpenFile(FilePick.path, &of, OF_EXIST) != HFILE_ERROR &&
        MessageBox(MainWindow, "Overwrite existing file ?", "Morvane", MB_OKCANCEL | MB_ICONSTOP) != IDOK)
        return NOT_SAVED;
    return WriteIconFile(FilePick.path) == 0 ? 1 : NOT_SAVED;
}
