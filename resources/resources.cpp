// All of the program's resources, made known to USER for the running instance.
#include "resources/resources.h"

void AddProgramResources(HINSTANCE instance)
{
    AddFrameResources(instance);
    AddToolResources(instance);
    AddFileDialogResources(instance);
    AddClipboardResources(instance);
}
