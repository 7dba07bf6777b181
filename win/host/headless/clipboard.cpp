// The headless host's clipboard: in memory, shared with the stand-ins for other programs.
#include "win/host/headless/headless_state.h"

void HeadlessOfferImage(const HostImage& image)
{
    HeadlessState& h = Headless();
    h.clipboardImage = image;
    h.clipboardHasImage = true;
    h.clipboardHasText = false;
}

void HeadlessOfferText(const std::string& utf8)
{
    HeadlessState& h = Headless();
    h.clipboardText = utf8;
    h.clipboardHasText = true;
    h.clipboardHasImage = false;
}

void HeadlessClearClipboard()
{
    HeadlessState& h = Headless();
    h.clipboardHasImage = h.clipboardHasText = false;
    h.clipboardImage = {};
    h.clipboardText.clear();
}

bool HeadlessHasImage() { return Headless().clipboardHasImage; }

const HostImage* HeadlessOfferedImage() { return Headless().clipboardHasImage ? &Headless().clipboardImage : nullptr; }
const std::string* HeadlessOfferedText() { return Headless().clipboardHasText ? &Headless().clipboardText : nullptr; }

bool HeadlessFetchImage(HostImage* out, int maxPixels)
{
    HeadlessState& h = Headless();
    if (!h.clipboardHasImage) return false;
    if ((long long)h.clipboardImage.width * h.clipboardImage.height > maxPixels) return false;
    *out = h.clipboardImage;
    return true;
}

bool HeadlessFetchText(std::string* utf8, size_t maxBytes)
{
    HeadlessState& h = Headless();
    if (!h.clipboardHasText || h.clipboardText.size() > maxBytes) return false;
    *utf8 = h.clipboardText;
    return true;
}
