// The pointer's image on the page: our cursor pictures as CSS cursors. Each picture is
// made once into RGBA (the screen-inverting pixels show black, as a CSS cursor cannot
// invert) and handed to the page, which keeps its data URL by the picture's key.
#include "win/host/web/web_state.h"

#include <emscripten.h>

#include <algorithm>
#include <map>
#include <vector>

EM_JS(void, WebShowCursor, (int key, const uint32_t* rgba, int width, int height, int hotX, int hotY), {
    Module.web.cursor(key, rgba, width, height, hotX, hotY);
});

namespace {

// The RGBA picture of a monochrome cursor: AND 1 XOR 0 transparent, AND 0 black or white
// by XOR, AND 1 XOR 1 (inverting) black.
std::vector<uint32_t> CursorRgba(const HostCursor& c)
{
    std::vector<uint32_t> out((size_t)c.width * c.height, 0);
    size_t n = std::min({out.size(), c.andMask.size(), c.xorMask.size()});
    for (size_t i = 0; i < n; ++i) {
        bool keep = c.andMask[i], flip = c.xorMask[i];
        if (keep && !flip) continue;
        out[i] = !keep && flip ? 0xffffffffu : 0xff000000u;
    }
    return out;
}

// Cursor pictures live as long as their resources; a picture seen again keeps its key.
int KeyOf(const HostCursor* c)
{
    static std::map<const HostCursor*, int> keys;
    auto [it, fresh] = keys.emplace(c, (int)keys.size() + 1);
    return fresh ? -it->second : it->second;  // negative: the page has not seen it yet
}

}  // namespace

void WebSetCursorImage(const HostCursor* cursor)
{
    WebState& w = Web();
    w.cursor = cursor;
    if (!cursor) {
        WebShowCursor(0, nullptr, 0, 0, 0, 0);
        return;
    }
    int key = KeyOf(cursor);
    if (key > 0) {
        WebShowCursor(key, nullptr, 0, 0, 0, 0);
        return;
    }
    std::vector<uint32_t> rgba = CursorRgba(*cursor);
    WebShowCursor(-key, rgba.data(), cursor->width, cursor->height, cursor->hotX, cursor->hotY);
}

void WebRefreshPointer() {}
