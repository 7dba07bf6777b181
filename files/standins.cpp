// Stand-ins for the File commands until they are written; each goes when its procedure is
// written.
#include "files/files.h"
#include "resources/resources.h"

int FileNew() { return 2; }
int FileOpen(HWND) { return 2; }
void ResetUntitled() {}
void OpenCommandLineFile(LPCSTR) {}
void AddFileDialogResources(HINSTANCE) {}
