// New, and the step New and Open share: the image becomes blank and untitled.
#include "files/files.h"

#include "image/image.h"
#include "palette/palette.h"
#include "records/ids.h"
#include "records/state.h"

int FileNew()
{
    if (QuerySaveChanges() == NOT_SAVED) return 2;
    ResetUntitled();
    DiscardUndo();
    return 0;
}

void ResetUntitled()
{
    if (ClearImage()) ReapplyColors();
    DropKeptIconFile();
    if (MainWindow) SetWindowText(MainWindow, "Morvane - [untitled]");
    if (!(SavedImage.flags & SLOT_HAS_BUFFERS)) return;
    EmptyImageSlot(&SavedImage);
    if (MainWindow) EnableMenuItem(GetMenu(MainWindow), IDM_RESTORE, MF_BYCOMMAND | MF_GRAYED);
}
