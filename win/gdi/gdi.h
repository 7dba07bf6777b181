// The public surface of our Windows 3.x GDI services: device contexts, pens, brushes, fonts
// and text, bitmaps and blits, device-independent bitmaps, regions and the drawing calls.
// The device is 24-bit colour: GetPixel returns exactly the COLORREF that was drawn.
#pragma once

#include "win/windef.h"

#include <type_traits>

// ---- Colours ---------------------------------------------------------------------------
#define CLR_INVALID 0xFFFFFFFFu

// ---- Stock objects ---------------------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

// ---- Pens and brushes ------------------------------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // x is the width; y is not used
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int lbHatch;
};

// ---- Binary raster operations (pen and brush against the destination) ------------------
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// ---- Ternary raster operations (pattern, source, destination) --------------------------
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// ---- Stretching ------------------------------------------------------------------------
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR

// ---- Background modes ------------------------------------------------------------------
#define TRANSPARENT 1
#define OPAQUE 2

// ---- Bitmaps ---------------------------------------------------------------------------
struct BITMAP {
    int bmType;  // 0
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;  // bytes per row of GetBitmapBits: word-aligned
    BYTE bmPlanes;     // 1
    BYTE bmBitsPixel;  // 1 (monochrome) or 24 (colour)
    LPVOID bmBits;
};
typedef BITMAP* LPBITMAP;

// ---- Device-independent bitmaps --------------------------------------------------------
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes");
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;
typedef BITMAPINFO* LPBITMAPINFO;

// ---- Fonts and text --------------------------------------------------------------------
#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

struct LOGFONT {
    int lfHeight;  // > 0: cell height; < 0: character height (cell less internal leading); 0: default
    int lfWidth;
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
typedef LOGFONT* LPLOGFONT;

struct TEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;  // bit 0 set: variable pitch (as Windows reports it)
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
};
typedef TEXTMETRIC* LPTEXTMETRIC;

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// ---- Regions ---------------------------------------------------------------------------
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// ---- Device capabilities ---------------------------------------------------------------
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define DT_RASDISPLAY 1

// ---- Device contexts -------------------------------------------------------------------
HDC CreateCompatibleDC(HDC hdc);
// "DISPLAY" gives a context over the whole screen: it reads the screen; what is drawn on it
// goes nowhere (the screen belongs to the windows shown on it).
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);  // saved < 0: relative to the last save
int GetDeviceCaps(HDC hdc, int index);

// ---- Objects ---------------------------------------------------------------------------
HGDIOBJ GetStockObject(int object);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);  // returns the previous object, 0 on failure
// Stock objects are never deleted. An object still selected into a context dies as a handle
// at once and is freed when the last context lets it go, so no context draws with freed memory.
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* out);

// Pens, brushes, fonts, bitmaps and regions pass where an HGDIOBJ is asked for, as in Windows.
template <class H>
concept GdiObjectHandle = std::is_same_v<H, HPEN> || std::is_same_v<H, HBRUSH> || std::is_same_v<H, HFONT> ||
    std::is_same_v<H, HBITMAP> || std::is_same_v<H, HRGN>;
template <GdiObjectHandle H>
inline HGDIOBJ SelectObject(HDC hdc, H object)
{
    return SelectObject(hdc, reinterpret_cast<HGDIOBJ>(object));
}
template <GdiObjectHandle H>
inline BOOL DeleteObject(H object)
{
    return DeleteObject(reinterpret_cast<HGDIOBJ>(object));
}
template <GdiObjectHandle H>
inline int GetObject(H object, int size, void* out)
{
    return GetObject(reinterpret_cast<HGDIOBJ>(object), size, out);
}

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);  // the top-left 8 × 8 pixels, copied
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// ---- Bitmaps ---------------------------------------------------------------------------
// One plane of 1 bit (monochrome) or 24 bits (colour); bits as GetBitmapBits gives them.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// Colour for the screen, a window context, no context at all, or a memory context holding a
// colour bitmap; monochrome for a memory context holding a monochrome bitmap (the 1 × 1 one
// every memory context starts with included). A zero width or height gives a 1 × 1
// monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// Rows top-down, each bmWidthBytes long (word-aligned). Monochrome: the leftmost pixel in the
// highest bit, 1 = white. Colour: 3 bytes per pixel, blue, green, red.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);

// ---- Regions and clipping --------------------------------------------------------------
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
int GetRgnBox(HRGN region, RECT* box);
int OffsetRgn(HRGN region, int dx, int dy);
int SelectClipRgn(HDC hdc, HRGN region);  // the region is copied; 0 removes the clip
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, RECT* box);

// ---- Attributes ------------------------------------------------------------------------
int SetROP2(HDC hdc, int rop2);  // returns the previous one, 0 on failure
int GetROP2(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
DWORD GetCurrentPosition(HDC hdc);  // x low, y high

// ---- Pixels and areas ------------------------------------------------------------------
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);  // the colour set, or CLR_INVALID
COLORREF GetPixel(HDC hdc, int x, int y);                  // CLR_INVALID outside the surface
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(
    HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc, int heightSrc, DWORD rop);

// Bottom-up DIBs of 1, 4, 8 or 24 bits per pixel. A header that does not describe sane bits
// (size, planes, depth, compression, colour count, dimensions) is refused: the call returns 0.
int StretchDIBits(HDC hdc, int xDst, int yDst, int widthDst, int heightDst, int xSrc, int ySrc, int widthSrc,
    int heightSrc, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int xDst, int yDst, int width, int height, int xSrc, int ySrc, UINT startScan,
    UINT numScans, const void* bits, const BITMAPINFO* info, UINT usage);

// ---- Figures ---------------------------------------------------------------------------
DWORD MoveTo(HDC hdc, int x, int y);  // returns the previous position, x low, y high
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);

// ---- Fonts and text --------------------------------------------------------------------
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
    LPCSTR faceName);
HFONT CreateFontIndirect(const LOGFONT* font);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
int GetTextFace(HDC hdc, int count, LPSTR face);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);  // cx low, cy high
UINT SetTextAlign(HDC hdc, UINT align);                // returns the previous alignment
UINT GetTextAlign(HDC hdc);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx);
// count -1: the text ends at its NUL. Returns the height of the text drawn (or measured).
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);
// Font files have arrived since fonts were realised: each is realised again at its next use.
void GdiFontsChanged();
