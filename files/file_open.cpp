// Open, and the file named on the command line.
#include "files/files.h"

#include "image/image.h"
#include "records/state.h"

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

// The command line comes from the host's shell: an absolute path is a host path, taken into
// the DOS view; any other text is a DOS path already (the program's text is the host's
// UTF-8). A host path that the DOS view cannot name is refused with its name: read as a DOS
// path it could name another file.
void OpenCommandLineFile(LPCSTR commandLine)
{
    if (!commandLine || !*commandLine) return;
    std::string path = commandLine;
    if (commandLine[0] == '/' && !HostPathToDos(commandLine, &path)) {
        ResetFileDefaults();
        ReportError("Unable to open file:  %s", commandLine);
        return;
    }
    ReadIconFile(path.c_str());
}
