// Stand-in for the controls module's registration of the system classes, until it lands.
#include "win/user/window_internal.h"

void RegisterSystemClasses() {}
