// The public surface of USER's menus, accelerators, dialogs, controls, message boxes,
// resources and the help viewer (included by win/user/user.h).
#pragma once

#include "win/windef.h"
