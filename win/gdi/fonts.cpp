// Logical fonts: CreateFont and the stock fonts. They are realised (matched to an installed
// face and size) when text first needs them; see text.cpp.
#include "win/gdi/objects_internal.h"
#include "win/kernel/kernel.h"

#include <cstring>

static std::unique_ptr<GdiObject> NewFont(const LOGFONT& log)
{
    auto o = std::make_unique<GdiObject>();
    o->type = GdiType::Font;
    o->logFont = log;
    o->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return o;
}

static LOGFONT StockLogFont(const char* face, BYTE pitch, BYTE charSet)
{
    LOGFONT log{};
    log.lfWeight = FW_NORMAL;
    log.lfCharSet = charSet;
    log.lfPitchAndFamily = pitch;
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return log;
}

std::unique_ptr<GdiObject> GdiNewStockFont(int object)
{
    switch (object) {
    case SYSTEM_FONT: return NewFont(StockLogFont("System", VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET));
    case SYSTEM_FIXED_FONT: return NewFont(StockLogFont("Fixedsys", FIXED_PITCH | FF_MODERN, ANSI_CHARSET));
    case ANSI_VAR_FONT: return NewFont(StockLogFont("MS Sans Serif", VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET));
    case ANSI_FIXED_FONT: return NewFont(StockLogFont("Courier", FIXED_PITCH | FF_MODERN, ANSI_CHARSET));
    case OEM_FIXED_FONT: return NewFont(StockLogFont("Terminal", FIXED_PITCH | FF_MODERN, OEM_CHARSET));
    case DEVICE_DEFAULT_FONT: return NewFont(StockLogFont("System", VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET));
    }
    return nullptr;
}

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font) return nullptr;
    char face[LF_FACESIZE] = {};
    std::memcpy(face, font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE - 1));
    if (KernelFailureStrikes(KernelFailKind::Font, face)) return nullptr;
    return HandleAs<HFONT>(GdiAddObject(NewFont(*font)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
    LPCSTR faceName)
{
    LOGFONT log{height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet, outPrecision,
        clipPrecision, quality, pitchAndFamily, {}};
    if (faceName) std::strncpy(log.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&log);
}
