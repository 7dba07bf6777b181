// The tool table, all zero until the buttons are created.
#include "palette/tools.h"

ToolSlot ToolTable[16];
