// The title bar and the Restore item after a file became the current one.
#include "files/current_file.h"

#include "image/image.h"
#include "records/ids.h"
#include "records/state.h"

#include <string>

void ShowCurrentFile()
{
    if (!MainWindow) return;
    std::string title = std::string("Morvane - ") + SavedImage.name;
    SetWindowText(MainWindow, title.c_str());
    EnableMenuItem(GetMenu(MainWindow), IDM_RESTORE, MF_BYCOMMAND | MF_ENABLED);
}
