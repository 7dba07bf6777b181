// The file dialog's lasting state.
#include "files/files.h"

FilePickRecord FilePick;
char FileSpec[MAX_PATH_CHARS] = "*.ico";
char DefaultExt[MAX_PATH_CHARS] = ".ico";
char CurrentDir[MAX_PATH_CHARS] = "";

void ResetFileDefaults()
{
    lstrcpy(FileSpec, "*.ico");
    lstrcpy(DefaultExt, ".ico");
    CurrentDir[0] = '\0';
}
