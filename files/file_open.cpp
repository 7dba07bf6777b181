// Open, and the file named on the command line.
#include "files/files.h"

#include "image/image.h"

#include <cstring>
#include <string>

int FileOpen(HWND owner)
{
    if (QuerySaveChanges() == NOT_SAVED) return 2;
    if (!ChooseFile(owner, CHOOSE_TO_OPEN)) return 2;
    // The image in hand is given up before the file is read (the save question came
    // first): a file that cannot be read leaves a blank untitled image and the reader's
    // message.
    ResetUntitled();
    ReadIconFile(FilePick.path);
    return 1;
}

int FileOpenDropped(LPCSTR path)
{
    if (QuerySaveChanges() == NOT_SAVED) return NOT_SAVED;
    ResetUntitled();
    ReadIconFile(path);
    return 1;
}

// The command line comes from the host's shell: UTF-8, and an absolute path is a host path.
// Both are taken into the DOS view; text that cannot be taken is read as it is, and the
// reader reports it.
void OpenCommandLineFile(LPCSTR commandLine)
{
    if (!commandLine || !*commandLine) return;
    std::string path;
    bool taken = commandLine[0] == '/' ? HostPathToDos(commandLine, &path) : Utf8ToCp1252Exact(commandLine, &path);
    ReadIconFile(taken ? path.c_str() : commandLine);
}
