// The public surface of our Windows 3.x GDI services.
#pragma once

#include "win/windef.h"
