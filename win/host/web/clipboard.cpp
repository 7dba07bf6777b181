// The clipboard through the browser's Clipboard API: pictures as image/png both ways (the
// page encodes and decodes the PNG), text (the text fields') as plain text. A copy is
// written when the program offers it, on the user's own Copy; a paste reads it then, and the
// browser may refuse either: a refused paste is nothing there, so the program does what it
// does with an empty clipboard, and a refusal is said on the page.
#include "win/host/web/web_state.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

EM_JS(void, WebWriteClipboard, (const uint32_t* rgba, int width, int height), {
    Module.web.copyImage(rgba, width, height);
});
EM_JS(void, WebWriteClipboardText, (const char* utf8), { Module.web.copyText(UTF8ToString(utf8)); });
EM_ASYNC_JS(char*, WebReadClipboardText, (), { return await Module.web.pasteText(); });
EM_ASYNC_JS(uint32_t*, WebReadClipboard, (int maxPixels, int* width, int* height), {
    return await Module.web.pasteImage(maxPixels, width, height);
});

namespace {

uint32_t Rgba(HostPixel p) { return 0xff000000u | (p & 0xff) << 16 | (p & 0xff00) | (p >> 16 & 0xff); }

}  // namespace

void WebOfferImage(const HostImage& image)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < (size_t)image.width * image.height) return;
    std::vector<uint32_t> rgba(image.pixels.size());
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = Rgba(image.pixels[i]);
    WebWriteClipboard(rgba.data(), image.width, image.height);
    Web().clipboardMayHaveImage = true;
}

void WebOfferText(const std::string& utf8)
{
    WebWriteClipboardText(utf8.c_str());
    Web().clipboardMayHaveImage = false;
}

void WebClearClipboard() {}

// Whether a picture may be there: the browser tells only when asked to read, so this is
// true until a read found none, and again once the page had the focus back or copied.
bool WebHasImage() { return Web().clipboardMayHaveImage; }

bool WebFetchImage(HostImage* out, int maxPixels)
{
    int width = 0, height = 0;
    uint32_t* rgba = WebReadClipboard(maxPixels, &width, &height);
    if (!rgba) {
        Web().clipboardMayHaveImage = false;
        return false;
    }
    out->width = width;
    out->height = height;
    out->pixels.resize((size_t)width * height);
    for (size_t i = 0; i < out->pixels.size(); ++i) {
        uint32_t v = rgba[i];
        out->pixels[i] = (v & 0xff) << 16 | (v & 0xff00) | (v >> 16 & 0xff);
    }
    std::free(rgba);
    return true;
}

bool WebFetchText(std::string* utf8, size_t maxBytes)
{
    char* text = WebReadClipboardText();
    if (!text) return false;
    std::string got(text);
    std::free(text);
    if (got.empty() || got.size() > maxBytes) return false;
    *utf8 = std::move(got);
    return true;
}
