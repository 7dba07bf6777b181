// The other images of the icon file in hand, kept for the next save.
#include "files/files.h"

HGLOBAL KeptIconFile;

void DropKeptIconFile()
{
    if (KeptIconFile) GlobalFree(KeptIconFile);
    KeptIconFile = 0;
}
