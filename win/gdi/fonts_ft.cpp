// Realising fonts through FreeType. Face names map, without regard to case, onto the families
// of the Windows bitmap fonts ("Helv" and "MS Sans Serif" onto MS Sans Serif, the system font
// onto System, ...), taken from the folder of fonts-wine or, when a file is not there or does
// not open, found by family name through fontconfig; a .fon file holds one face per strike,
// and the strike nearest the requested height is taken. When the bitmap fonts are missing,
// Liberation Sans (or Mono for fixed-pitch requests), found the same way, is rendered
// monochrome at the requested height; without those too, whatever face fontconfig offers,
// after a line on standard error that names the packages to install.
#include "win/gdi/text_internal.h"
#include "win/kernel/kernel.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SYSTEM_H
#include FT_WINFONTS_H

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace {

struct FontPaths {
    std::string bitmapDir = "/usr/share/wine/fonts";
    std::string fallback = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    std::string fallbackMono = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";
    // The supplement's families and where Debian's fonts-unifont puts them.
    std::vector<std::pair<std::string, std::string>> supplement = {
        {"Unifont", "/usr/share/fonts/opentype/unifont/unifont.otf"},
        {"Unifont Upper", "/usr/share/fonts/opentype/unifont/unifont_upper.otf"},
    };
    unsigned generation = 1;
    unsigned lookups = 0;  // the generation the files chosen from fontconfig's answers belong to
};

FontPaths& Paths()
{
    static FontPaths paths;
    return paths;
}

// FreeType's Windows font driver. A static link of FreeType provides it, and the start then
// sets up that driver alone: the first picture's text is all in bitmap fonts, and setting up
// every driver brings in a fifth of a megabyte of their code and tables. A shared FreeType
// keeps its drivers to itself; the reference is then null and every driver is set up at once,
// as it is on the web page, whose FreeType is built with the Windows font driver alone.
#ifdef __EMSCRIPTEN__
const FT_Module_Class* const kWindowsFontDriver = nullptr;
#else
extern "C" const FT_Module_Class winfnt_driver_class __attribute__((weak));
const FT_Module_Class* const kWindowsFontDriver = &winfnt_driver_class;
#endif

void* FreeTypeAlloc(FT_Memory, long size) { return std::malloc((size_t)size); }
void FreeTypeFree(FT_Memory, void* block) { std::free(block); }
void* FreeTypeRealloc(FT_Memory, long, long size, void* block) { return std::realloc(block, (size_t)size); }
FT_MemoryRec_ freeTypeMemory = {nullptr, FreeTypeAlloc, FreeTypeFree, FreeTypeRealloc};

struct FreeType {
    FT_Library lib = nullptr;
    bool everyDriver = false;
};

FreeType& TheFreeType()
{
    static FreeType ft;
    if (ft.lib) return ft;
    if (kWindowsFontDriver) {
        if (FT_New_Library(&freeTypeMemory, &ft.lib) != 0) return ft = {};
        if (FT_Add_Module(ft.lib, kWindowsFontDriver) != 0) {
            FT_Done_Library(ft.lib);
            return ft = {};
        }
        FT_Set_Default_Properties(ft.lib);
    } else {
        if (FT_Init_FreeType(&ft.lib) != 0) return ft = {};
        ft.everyDriver = true;
    }
    return ft;
}

// The library, with at least the Windows font driver: enough for the bitmap fonts.
FT_Library Library() { return TheFreeType().lib; }

// The library with every driver, for scalable faces and whatever fontconfig offers.
FT_Library EveryDriver()
{
    FreeType& ft = TheFreeType();
    if (ft.lib && !ft.everyDriver) {
        FT_Add_Default_Modules(ft.lib);  // the Windows font driver, there already, stays
        FT_Set_Default_Properties(ft.lib);
        ft.everyDriver = true;
    }
    return ft.lib;
}

// Strike `index` of a Windows bitmap font file, opened through the Windows font driver alone:
// otherwise every driver before it would read the file first. Null when it does not open.
FT_Face OpenStrike(const std::string& path, int index)
{
    FT_Open_Args args{};
    args.flags = FT_OPEN_PATHNAME;
    args.pathname = const_cast<char*>(path.c_str());
    if (FT_Module winfonts = FT_Get_Module(Library(), "winfonts")) {
        args.flags |= FT_OPEN_DRIVER;
        args.driver = winfonts;
    }
    FT_Face face = nullptr;
    return FT_Open_Face(Library(), &args, index, &face) == 0 ? face : nullptr;
}

// Face names, the bitmap font family each maps onto, and that family's file in fonts-wine.
struct FaceRow {
    const char* name;
    const char* family;
    const char* file;
};
// clang-format off
const FaceRow kFaces[] = {
    {"Helv", "MS Sans Serif", "sserife.fon"},      {"MS Sans Serif", "MS Sans Serif", "sserife.fon"},
    {"Helvetica", "MS Sans Serif", "sserife.fon"}, {"System", "System", "vgasys.fon"},
    {"Fixedsys", "Fixedsys", "vgafix.fon"},        {"Terminal", "Fixedsys", "vgafix.fon"},
    {"Courier", "Courier", "coure.fon"},           {"Small Fonts", "Small Fonts", "smalle.fon"},
};
// clang-format on
const FaceRow& kFixedRow = kFaces[4];
const FaceRow& kSansRow = kFaces[1];

const FaceRow& RowForFace(const LOGFONT& lf)
{
    for (const FaceRow& row : kFaces)
        if (lstrcmpi(lf.lfFaceName, row.name) == 0) return row;
    // Unknown or empty names: a fixed-pitch request gets the fixed system font.
    return (lf.lfPitchAndFamily & 3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xf0) == FF_MODERN ? kFixedRow : kSansRow;
}

// A family's bitmap font files come in sets: one per character set and one per screen
// resolution. The screens this system draws on are 96 dots per inch, and its codes are
// Windows-1252.
bool IsWesternScreenFont(const std::string& path)
{
    FT_Face face = OpenStrike(path, 0);
    if (!face) return false;
    FT_WinFNT_HeaderRec h;
    bool fits = FT_Get_WinFNT_Header(face, &h) == 0 && h.charset == ANSI_CHARSET && h.vertical_resolution == 96;
    FT_Done_Face(face);
    return fits;
}

// The bitmap font file of a family that fontconfig finds, chosen once; empty when it finds
// none that fits.
const std::string& FoundBitmapFont(const char* family)
{
    static std::map<std::string, std::string> chosen;
    if (Paths().lookups != Paths().generation) {
        chosen.clear();
        Paths().lookups = Paths().generation;
    }
    auto hit = chosen.find(family);
    if (hit != chosen.end()) return hit->second;
    std::string& file = chosen[family];
    for (const std::string& candidate : GdiFontconfigFiles(family, "Windows FNT"))
        if (IsWesternScreenFont(candidate)) {
            file = candidate;
            break;
        }
    return file;
}

// The height a request is measured against: a positive height is the cell, a negative one
// the character (cell less internal leading); 0 takes the face's first strike.
int Distance(int request, int cell, int internal)
{
    if (request == 0) return 0;
    return request > 0 ? std::abs(cell - request) : std::abs(cell - internal + request);
}

// The strike of a bitmap font file nearest the requested height, opened; null when none
// opens. Each strike is opened once, and the nearest so far is kept open.
FT_Face NearestStrike(const std::string& path, int request)
{
    FT_Face first = OpenStrike(path, 0);
    if (!first) return nullptr;
    FT_Face best = nullptr;
    int bestDistance = 0, bestHeight = 0;
    int count = (int)first->num_faces;
    for (int i = 0; i < count; ++i) {
        FT_Face face = i == 0 ? first : OpenStrike(path, i);
        if (!face) continue;
        FT_WinFNT_HeaderRec h;
        bool nearer = false;
        if (FT_Get_WinFNT_Header(face, &h) == 0) {
            int d = request == 0 ? i : Distance(request, h.pixel_height, h.internal_leading);
            // The nearest strike; of two equally near, the smaller.
            nearer = !best || d < bestDistance || (d == bestDistance && h.pixel_height < bestHeight);
            if (nearer) bestDistance = d, bestHeight = h.pixel_height;
        }
        if (!nearer) {
            FT_Done_Face(face);
            continue;
        }
        if (best) FT_Done_Face(best);
        best = face;
    }
    return best;
}

void MetricsFromHeader(const FT_WinFNT_HeaderRec& h, TEXTMETRIC* tm)
{
    tm->tmHeight = h.pixel_height;
    tm->tmAscent = h.ascent;
    tm->tmDescent = h.pixel_height - h.ascent;
    tm->tmInternalLeading = h.internal_leading;
    tm->tmExternalLeading = h.external_leading;
    tm->tmAveCharWidth = h.avg_width;
    tm->tmMaxCharWidth = h.max_width;
    tm->tmWeight = h.weight;
    tm->tmItalic = h.italic;
    tm->tmUnderlined = h.underline;
    tm->tmStruckOut = h.strike_out;
    tm->tmFirstChar = h.first_char;
    tm->tmLastChar = h.last_char;
    tm->tmDefaultChar = (BYTE)(h.first_char + h.default_char);
    tm->tmBreakChar = (BYTE)(h.first_char + h.break_char);
    tm->tmPitchAndFamily = h.pitch_and_family;
    tm->tmCharSet = h.charset;
    tm->tmDigitizedAspectX = h.horizontal_resolution;
    tm->tmDigitizedAspectY = h.vertical_resolution;
}

std::shared_ptr<GdiFontFace> OpenBitmapFontFile(const std::string& path, const LOGFONT& lf)
{
    FT_Face face = NearestStrike(path, lf.lfHeight);
    if (!face) return nullptr;
    auto font = std::make_shared<GdiFontFace>();
    font->ftFace = face;
    font->file = path;
    // A .fon face has no default character map: take its first, whose codes are the bytes.
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    FT_WinFNT_HeaderRec h;
    FT_Get_WinFNT_Header(face, &h);
    MetricsFromHeader(h, &font->tm);
    font->face = face->family_name ? face->family_name : "";
    return font;
}

// The family's file in the fonts-wine folder, else the one that fontconfig finds. The known
// file comes first because the first picture already has text in it: reading fontconfig's
// configuration would add milliseconds and a megabyte to every start.
std::shared_ptr<GdiFontFace> OpenBitmapFont(const LOGFONT& lf)
{
    const FaceRow& row = RowForFace(lf);
    if (auto font = OpenBitmapFontFile(Paths().bitmapDir + "/" + row.file, lf)) return font;
    const std::string& found = FoundBitmapFont(row.family);
    return found.empty() ? nullptr : OpenBitmapFontFile(found, lf);
}

// A scalable face rendered monochrome at the requested height; null when it does not open.
std::shared_ptr<GdiFontFace> OpenScalable(const std::string& path, const LOGFONT& lf, bool fixed)
{
    FT_Face face = nullptr;
    if (path.empty() || FT_New_Face(EveryDriver(), path.c_str(), 0, &face) != 0) return nullptr;
    // Held within a size the screen can show, so that a wild height renders no giant glyphs.
    int cell = lf.lfHeight == 0 ? 13 : (int)std::clamp(std::abs((long long)lf.lfHeight), 1LL, 256LL);
    if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)cell) != 0 && FT_Select_Size(face, 0) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto font = std::make_shared<GdiFontFace>();
    font->ftFace = face;
    font->file = path;
    font->byteCodes = false;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    const FT_Size_Metrics& m = face->size->metrics;
    TEXTMETRIC& tm = font->tm;
    tm.tmAscent = (int)((m.ascender + 63) >> 6);
    tm.tmDescent = (int)((-m.descender + 63) >> 6);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = tm.tmHeight - cell > 0 ? tm.tmHeight - cell : 0;
    tm.tmMaxCharWidth = (int)((m.max_advance + 63) >> 6);
    tm.tmWeight = FW_NORMAL;
    tm.tmFirstChar = 32;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = 128;
    tm.tmBreakChar = 32;
    tm.tmPitchAndFamily = fixed ? FF_MODERN : (VARIABLE_PITCH | FF_SWISS);
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    font->face = face->family_name ? face->family_name : "";
    tm.tmAveCharWidth = FontGlyph(font.get(), 'x').advance;
    return font;
}

// Said once for each set of font places: without these packages the program's text is in
// a face it was not drawn for, or missing.
void SayFontsMissing(const std::string& offered)
{
    static unsigned said = 0;
    if (said == Paths().generation) return;
    said = Paths().generation;
    std::string instead = offered.empty() ? "no other font was found either, so text cannot be drawn"
                                          : "text is drawn with " + offered + " instead";
    std::fprintf(stderr,
        "%s: neither the Windows bitmap fonts nor Liberation were found; %s. Install the packages fonts-wine and "
        "fonts-liberation (apt-get install fonts-wine fonts-liberation).\n",
        program_invocation_short_name, instead.c_str());
}

// Liberation at its known path, else the family's upright face that fontconfig finds, else
// whatever face fontconfig offers for text of that pitch (a bitmap one included).
std::shared_ptr<GdiFontFace> OpenFallback(const LOGFONT& lf)
{
    bool fixed = (lf.lfPitchAndFamily & 3) == FIXED_PITCH || std::strcmp(RowForFace(lf).family, kFixedRow.family) == 0;
    if (auto font = OpenScalable(fixed ? Paths().fallbackMono : Paths().fallback, lf, fixed)) return font;
    for (const std::string& candidate : GdiFontconfigFiles(fixed ? "Liberation Mono" : "Liberation Sans", nullptr))
        if (auto font = OpenScalable(candidate, lf, fixed)) return font;
    const std::string& offered = GdiFontconfigOffered(fixed ? "monospace" : "sans-serif");
    SayFontsMissing(offered);
    if (offered.empty()) return nullptr;
    if (auto font = OpenBitmapFontFile(offered, lf)) return font;
    return OpenScalable(offered, lf, fixed);
}

// The same request shares one realised font.
using FontKey = std::tuple<std::string, int, int, unsigned>;
std::map<FontKey, std::weak_ptr<GdiFontFace>>& Realised()
{
    static std::map<FontKey, std::weak_ptr<GdiFontFace>> cache;
    return cache;
}

std::shared_ptr<GdiFontFace> Realise(const LOGFONT& lf)
{
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    FontKey key{RowForFace(lf).family, lf.lfHeight, bold, lf.lfPitchAndFamily};
    if (auto hit = Realised()[key].lock()) return hit;
    std::shared_ptr<GdiFontFace> font = OpenBitmapFont(lf);
    if (!font) font = OpenFallback(lf);
    if (!font) return nullptr;
    if (bold && font->tm.tmWeight < FW_SEMIBOLD) {
        font->emboldened = true;
        font->tm.tmWeight = FW_BOLD;
        font->tm.tmOverhang = 1;
        font->tm.tmAveCharWidth += 1;
        font->tm.tmMaxCharWidth += 1;
    }
    Realised()[key] = font;
    return font;
}

// Windows-1252 codes 0x80..0x9F and the Unicode characters they stand for.
const uint16_t kCp1252High[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};

unsigned CharCode(const GdiFontFace* font, unsigned char c)
{
    if (font->byteCodes) return c;
    return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c;
}

void CopyBitmap(const FT_Bitmap& b, GdiGlyph* g)
{
    g->width = (int)b.width;
    g->height = (int)b.rows;
    g->bits.assign((size_t)g->width * g->height, 0);
    for (int y = 0; y < g->height; ++y) {
        const uint8_t* row = b.buffer + (ptrdiff_t)y * b.pitch;
        for (int x = 0; x < g->width; ++x) {
            bool ink = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
            g->bits[(size_t)y * g->width + x] = ink;
        }
    }
}

}  // namespace

GdiFontFace::~GdiFontFace()
{
    if (ftFace) FT_Done_Face(static_cast<FT_Face>(ftFace));
}

namespace {

// Loads glyph `index` of the face into g as a 1-bit picture; g stays empty when it does not load.
void LoadGlyph(FT_Face face, FT_UInt index, bool bitmapFace, bool emboldened, GdiGlyph* g)
{
    g->loaded = true;
    FT_Int32 flags = bitmapFace ? FT_LOAD_DEFAULT : (FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face, index, flags) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
    CopyBitmap(slot->bitmap, g);
    g->advance = (int)((slot->advance.x + 32) >> 6) + (emboldened ? 1 : 0);
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
}

// The supplement: GNU Unifont draws every character of the Basic Multilingual Plane, and its
// upper file those of the planes above (emoji among them), as 16-pixel bitmaps. Its files are
// opened at the first character past Windows-1252, at the known paths or through fontconfig;
// when none opens, the host is told, for a host that can fetch them.
struct Supplement {
    unsigned generation = 0;
    std::vector<FT_Face> faces;
    std::map<char32_t, GdiGlyph> glyphs;
    ~Supplement()
    {
        for (FT_Face face : faces) FT_Done_Face(face);
    }
};

Supplement& SupplementFaces()
{
    static Supplement supplement;
    FontPaths& paths = Paths();
    if (supplement.generation == paths.generation) return supplement;
    for (FT_Face face : supplement.faces) FT_Done_Face(face);
    supplement.faces.clear();
    supplement.glyphs.clear();
    supplement.generation = paths.generation;
    for (const auto& [family, path] : paths.supplement) {
        FT_Face face = nullptr;
        if (FT_New_Face(EveryDriver(), path.c_str(), 0, &face) != 0) {
            face = nullptr;
            for (const std::string& file : GdiFontconfigFiles(family, nullptr))
                if (FT_New_Face(EveryDriver(), file.c_str(), 0, &face) == 0) break;
        }
        if (!face) continue;
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        FT_Set_Pixel_Sizes(face, 0, 16);
        supplement.faces.push_back(face);
    }
    if (supplement.faces.empty() && HasHost() && Host().WantFonts) Host().WantFonts();
    return supplement;
}

// The supplement's glyph of a character, or null when no face of it has one.
const GdiGlyph* SupplementGlyph(char32_t code)
{
    Supplement& supplement = SupplementFaces();
    auto hit = supplement.glyphs.find(code);
    if (hit != supplement.glyphs.end()) return hit->second.width || hit->second.advance ? &hit->second : nullptr;
    GdiGlyph& g = supplement.glyphs[code];
    for (FT_Face face : supplement.faces)
        if (FT_UInt index = FT_Get_Char_Index(face, code)) {
            LoadGlyph(face, index, false, false, &g);
            break;
        }
    return g.width || g.advance ? &g : nullptr;
}

}  // namespace

const GdiGlyph& FontGlyph(GdiFontFace* font, unsigned char code)
{
    GdiGlyph& g = font->glyphs[code];
    if (g.loaded) return g;
    FT_Face face = static_cast<FT_Face>(font->ftFace);
    LoadGlyph(face, FT_Get_Char_Index(face, CharCode(font, code)), font->byteCodes, font->emboldened, &g);
    return g;
}

const GdiGlyph& FontCharGlyph(GdiFontFace* font, char32_t code)
{
    int byte = Cp1252ByteOf(code);
    const TEXTMETRIC& tm = font->tm;
    if (byte >= 0 && (!font->byteCodes || (byte >= tm.tmFirstChar && byte <= tm.tmLastChar)))
        return FontGlyph(font, (unsigned char)byte);
    if (!font->byteCodes) {
        GdiGlyph& g = font->wide[code];
        FT_Face face = static_cast<FT_Face>(font->ftFace);
        if (!g.loaded)
            if (FT_UInt index = FT_Get_Char_Index(face, code)) LoadGlyph(face, index, false, font->emboldened, &g);
        if (g.advance) return g;
    }
    if (const GdiGlyph* g = SupplementGlyph(code)) {
        // Set no higher than the font's own ascent, so that a line of it stays in its cell.
        GdiGlyph& fitted = font->fromSupplement[code];
        if (!fitted.loaded) fitted = *g, fitted.top = std::min(g->top, tm.tmAscent);
        return fitted;
    }
    return FontGlyph(font, tm.tmDefaultChar);
}

GdiFontFace* DcFontFace(DeviceContext* dc)
{
    GdiObject* o = GdiSelected(HandleAs<HGDIOBJ>(dc->fontHandle));
    if (!o || o->type != GdiType::Font) return nullptr;
    if (!o->face || o->faceGeneration != Paths().generation) {
        o->face = Library() ? Realise(o->logFont) : nullptr;
        o->faceGeneration = Paths().generation;
    }
    return o->face.get();
}

void GdiFontsChanged()
{
    Paths().generation++;
    Realised().clear();
}

void GdiSetFontPaths(const std::string& bitmapFontDir, const std::string& fallbackFile)
{
    FontPaths& p = Paths();
    p.bitmapDir = bitmapFontDir;
    p.fallback = fallbackFile;
    p.generation++;
    Realised().clear();
    GdiForgetFontconfig();
}
