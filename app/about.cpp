// The About box: the program's name, its version and two lines of notice under the icon.
#include "app/frame.h"

#include "records/ids.h"

#include <cstdio>

namespace {

void FillAbout(HWND dialog)
{
    char version[32];
    std::snprintf(version, sizeof version, "Version %1.1f", (double)ProgramVersion);
    SetDlgItemText(dialog, IDC_ABOUT_VERSION, version);
    SetDlgItemText(dialog, IDC_ABOUT_LINE1, "Icon editor, 32 x 32");
    SetDlgItemText(dialog, IDC_ABOUT_LINE2, "By the Morvane team");
}

}  // namespace

// Only OK (or Enter) closes the box; Escape leaves it open.
BOOL CALLBACK APPABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: FillAbout(dialog); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK) return FALSE;
        EndDialog(dialog, 1);
        return TRUE;
    default: return FALSE;
    }
}
