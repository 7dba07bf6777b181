// The public surface of our Windows 3.x KERNEL services.
#pragma once

#include "win/windef.h"
