// Realised fonts: a logical font matched to an installed face and strike, with its metrics
// and its glyphs as 1-bit pictures. Only GDI includes FreeType; it stays inside fonts_ft.cpp.
#pragma once

#include "win/gdi/objects_internal.h"

#include <map>
#include <string>
#include <vector>

struct GdiGlyph {
    bool loaded = false;
    int advance = 0;        // pixels to the next character
    int left = 0, top = 0;  // the picture's offset from the pen position and above the baseline
    int width = 0, height = 0;
    std::vector<uint8_t> bits;  // one byte per pixel, 1 = ink
};

struct GdiFontFace {
    void* ftFace = nullptr;  // FT_Face
    std::string face;        // the face name reported (GetTextFace)
    std::string file;        // the font file it was realised from
    TEXTMETRIC tm{};
    bool byteCodes = true;    // a Windows bitmap font: character codes are Windows-1252 bytes
    bool emboldened = false;  // bold made from a normal strike: each glyph drawn twice, 1 pixel apart
    GdiGlyph glyphs[256];
    std::map<char32_t, GdiGlyph> wide;            // a face of Unicode codes: glyphs past Windows-1252
    std::map<char32_t, GdiGlyph> fromSupplement;  // the supplement's glyphs, set into this font's line
    ~GdiFontFace();
};

// The realised font of the context's selected font (realised on first use); null when no
// font file could be loaded at all.
GdiFontFace* DcFontFace(DeviceContext* dc);
const GdiGlyph& FontGlyph(GdiFontFace* font, unsigned char code);
// The glyph of a character: a Windows-1252 one from the font itself, so that such text looks
// as it always did; any other from the font when it has Unicode codes and the glyph, else
// from the supplement face (GNU Unifont, at its 16 pixels), else the font's default glyph.
const GdiGlyph& FontCharGlyph(GdiFontFace* font, char32_t code);

// Where fonts are looked for first: the folder of the Windows bitmap fonts and the fallback
// face; a file not there, or that does not open, is looked for by family name through
// fontconfig. Tests point these elsewhere to exercise the lookups; realised fonts and
// fontconfig's answers are then forgotten, so that the next lookup reads fontconfig's
// configuration again (from FONTCONFIG_FILE, when set).
void GdiSetFontPaths(const std::string& bitmapFontDir, const std::string& fallbackFile);

// The files of a family that fontconfig knows, sorted: of the given format ("Windows FNT"),
// or with none given the family's upright face of normal weight. Empty when fontconfig has
// no configuration or finds none. The configuration is read at the first call.
const std::vector<std::string>& GdiFontconfigFiles(const std::string& family, const char* format);
// The file of the face fontconfig offers for a generic family ("sans-serif", "monospace"),
// whatever it is, for text when the known faces are all missing; empty when it has none.
const std::string& GdiFontconfigOffered(const char* generic);
void GdiForgetFontconfig();
// Whether fontconfig's configuration has been read since the last GdiSetFontPaths.
bool GdiFontconfigRead();
