// The program's entry point, called by the loader once a host is chosen. It is the only
// file of the program outside the program library, so that tests can link the library
// and drive the same steps themselves.
#include "app/startup.h"
#include "files/files.h"
#include "records/state.h"
#include "resources/resources.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    AppInstance = instance;
    AddProgramResources(instance);
    if (!previous && !RegisterClasses(instance)) return 0;
    if (!InitInstance(instance)) return 0;
    DiscardEarlyMouseMessages();
    ShowWindow(MainWindow, showCommand);
    UpdateWindow(MainWindow);
    // An image that an ended run left unsaved, when the user takes it back, comes in place
    // of the file named on the command line (which stays as it is on the disk).
    if (!OfferRecoveries()) OpenStartFile(commandLine);
    return RunMessageLoop(instance);
}
