// The public surface of our Windows 3.x USER services.
#pragma once

#include "win/windef.h"

#include "win/user/ui.h"
