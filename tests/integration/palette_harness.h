// What the toolbox's and palette's in-process tests share: the editor's fixture, started as
// WinMain starts it, shown, and driven by the mouse through the host.
#pragma once

#include "palette/palette.h"
#include "records/ids.h"
#include "tests/support/editor_fixture.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"

#include <cstring>

namespace palette_test {

namespace fs = std::filesystem;

using EditorTest = EditorFixture;

}  // namespace palette_test
