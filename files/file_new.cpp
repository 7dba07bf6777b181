// New, and the step New and Open share: the image becomes blank and untitled.
#include "files/files.h"

#include "app/ids.h"
#include "app/state.h"
#include "image/image.h"

int FileNew()
{
    if (QuerySaveChanges() == 2) return 2;
    ResetUntitled();
    DiscardUndo();
    return 0;
}

void ResetUntitled()
{
    ClearImage();
    if (MainWindow) SetWindowText(MainWindow, "Morvane - [untitled]");
    if (!(SavedImage.flags & SLOT_HAS_BUFFERS)) return;
    EmptyImageSlot(&SavedImage);
    if (MainWindow) EnableMenuItem(GetMenu(MainWindow), IDM_RESTORE, MF_BYCOMMAND | MF_GRAYED);
}
