// The supplement's face on the page: GNU Unifont is five megabytes, so the page does not load
// it at start but beside the program, at the first character the bitmap faces lack. Until it
// has come such text shows the faces' default glyph; once it is on the program's file system,
// where GDI looks for it, the page queues a record that becomes FontsChanged (input.cpp).
#include "win/host/web/web_state.h"

#include <emscripten.h>

EM_JS(void, WebFetchSupplement, (), { Module.web.fetchSupplement(); });

void WebWantFonts() { WebFetchSupplement(); }
