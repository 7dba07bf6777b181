// Text: face names onto the installed fonts, metrics, TextOut in both background modes,
// extents, DrawText's alignment, breaks and prefixes, and the fallback face.
#include "win/gdi/text_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

struct Canvas {
    HDC dc;
    HBITMAP bitmap, old;
    int w, h;
    Canvas(int w_, int h_) : w(w_), h(h_)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, 24, nullptr);
        old = (HBITMAP)SelectObject(dc, bitmap);
        RECT r = {0, 0, w, h};
        FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    int Count(COLORREF c, RECT r) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == c;
        return n;
    }
    std::set<COLORREF> Colours() const
    {
        std::set<COLORREF> s;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s.insert(GetPixel(dc, x, y));
        return s;
    }
    // The first and last columns holding the colour, or -1.
    std::pair<int, int> Columns(COLORREF c) const
    {
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (GetPixel(dc, x, y) == c) {
                    if (first < 0) first = x;
                    last = x;
                }
        return {first, last};
    }
};

HFONT Font(int height, const char* face, int weight = FW_NORMAL)
{
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, face);
}

TEXTMETRIC Metrics(HDC dc, HFONT font)
{
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    SelectObject(dc, old);
    return tm;
}

TEST(GdiText, FaceNamesMapOntoStrikesOfTheNearestHeight)
{
    struct Case {
        const char* face;
        int height, cell;
        const char* reported;
    } cases[] = {
        {"Helv", -11, 13, "MS Sans Serif"},  // 8 points at 96 dots per inch
        {"HELV", 10, 13, "MS Sans Serif"},   // the label font of the colour indicator
        {"helv", 0, 13, "MS Sans Serif"},
        {"MS Sans Serif", 16, 16, "MS Sans Serif"},
        {"ms sans serif", -13, 16, "MS Sans Serif"},
        {"Helv", 19, 20, "MS Sans Serif"},
        {"Helv", 100, 20, "MS Sans Serif"},
        {"System", 0, 16, "System"},
        {"no such face", 13, 13, "MS Sans Serif"},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        HFONT font = Font(c.height, c.face);
        TEXTMETRIC tm = Metrics(dc, font);
        EXPECT_EQ(tm.tmHeight, c.cell) << c.face << " " << c.height;
        SelectObject(dc, font);
        char face[LF_FACESIZE];
        EXPECT_GT(GetTextFace(dc, sizeof face, face), 0);
        EXPECT_STREQ(face, c.reported) << c.face;
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    DeleteDC(dc);
}

TEST(GdiText, MetricsAreSane)
{
    HDC dc = CreateCompatibleDC(nullptr);
    for (int stock : {SYSTEM_FONT, SYSTEM_FIXED_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT}) {
        TEXTMETRIC tm = Metrics(dc, (HFONT)GetStockObject(stock));
        EXPECT_GT(tm.tmHeight, 8) << stock;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << stock;
        EXPECT_LT(tm.tmInternalLeading, tm.tmHeight) << stock;
        EXPECT_GE(tm.tmExternalLeading, 0) << stock;
        EXPECT_GT(tm.tmAveCharWidth, 0) << stock;
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth) << stock;
    }
    TEXTMETRIC fixed = Metrics(dc, (HFONT)GetStockObject(SYSTEM_FIXED_FONT));
    EXPECT_EQ(fixed.tmAveCharWidth, fixed.tmMaxCharWidth) << "fixed pitch";
    EXPECT_EQ(fixed.tmPitchAndFamily & 1, 0) << "bit 0 clear: fixed pitch";
    HFONT helv = Font(-11, "Helv");
    TEXTMETRIC tm = Metrics(dc, helv);
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent, 11);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmPitchAndFamily & 1, 1) << "variable pitch";
    HFONT bold = Font(-11, "Helv", FW_BOLD);
    TEXTMETRIC tb = Metrics(dc, bold);
    EXPECT_EQ(tb.tmWeight, FW_BOLD);
    EXPECT_EQ(tb.tmOverhang, 1);
    DeleteObject(helv);
    DeleteObject(bold);
    DeleteDC(dc);
}

TEST(GdiText, ExtentsAddTheAdvances)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT helv = Font(-11, "Helv");
    SelectObject(dc, helv);
    DWORD i = GetTextExtent(dc, "i", 1), m = GetTextExtent(dc, "m", 1), im = GetTextExtent(dc, "imim", 4);
    EXPECT_EQ(HIWORD(im), 13);
    EXPECT_LT(LOWORD(i), LOWORD(m)) << "variable pitch";
    EXPECT_EQ(LOWORD(im), 2 * (LOWORD(i) + LOWORD(m)));
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "", 0)), 0);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(helv);
    DeleteDC(dc);
}

TEST(GdiText, TextOutPaintsTheTextColourAndInOpaqueModeTheBackground)
{
    struct Case {
        int mode;
        bool background;
    } cases[] = {{TRANSPARENT, false}, {OPAQUE, true}};
    for (const Case& c : cases) {
        Canvas cv(60, 20);
        HFONT helv = Font(-11, "Helv");
        SelectObject(cv.dc, helv);
        SetTextColor(cv.dc, RGB(200, 0, 0));
        SetBkColor(cv.dc, RGB(0, 0, 200));
        SetBkMode(cv.dc, c.mode);
        SetROP2(cv.dc, R2_NOT);  // not used by text
        ASSERT_TRUE(TextOut(cv.dc, 2, 3, "Screen", 6));
        DWORD ext = GetTextExtent(cv.dc, "Screen", 6);
        RECT cell = {2, 3, 2 + LOWORD(ext), 3 + HIWORD(ext)};
        int ink = cv.Count(RGB(200, 0, 0), cell);
        EXPECT_GT(ink, 20) << c.mode;
        EXPECT_EQ(cv.Count(RGB(200, 0, 0), {0, 0, 60, 20}), ink) << "no ink outside the cell";
        int back = cv.Count(RGB(0, 0, 200), cell);
        if (c.background)
            EXPECT_EQ(back + ink, LOWORD(ext) * HIWORD(ext));
        else
            EXPECT_EQ(back, 0);
        std::set<COLORREF> expected = {0xFFFFFF, RGB(200, 0, 0)};
        if (c.background) expected.insert(RGB(0, 0, 200));
        EXPECT_EQ(cv.Colours(), expected) << "only the text and background colours, no shades";
        SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(helv);
    }
}

TEST(GdiText, DrawTextAlignsMeasuresAndClips)
{
    // The text's cell starts at the rectangle's left, ends at its right, or is centred in it;
    // the first ink lies within a pixel or two of the cell's start.
    struct Case {
        UINT format;
        int cellStart(int w) const { return format & DT_RIGHT ? 90 - w : format & DT_CENTER ? 10 + (80 - w) / 2 : 10; }
    } cases[] = {{DT_LEFT | DT_SINGLELINE}, {DT_RIGHT | DT_SINGLELINE}, {DT_CENTER | DT_SINGLELINE}};
    for (const Case& c : cases) {
        Canvas cv(100, 30);
        SetBkMode(cv.dc, TRANSPARENT);
        RECT r = {10, 0, 90, 30};
        EXPECT_EQ(DrawText(cv.dc, "Hello", -1, &r, c.format), HIWORD(GetTextExtent(cv.dc, "Hello", 5)));
        int start = c.cellStart(LOWORD(GetTextExtent(cv.dc, "Hello", 5)));
        auto cols = cv.Columns(0);
        EXPECT_GE(cols.first, start) << c.format;
        EXPECT_LE(cols.first, start + 2) << c.format;
        EXPECT_LT(cols.second, 90) << c.format;
    }
    Canvas cv(100, 30);
    RECT calc = {0, 0, 0, 0};
    int h = DrawText(cv.dc, "Hello", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.right, LOWORD(GetTextExtent(cv.dc, "Hello", 5)));
    EXPECT_EQ(calc.bottom, h);
    EXPECT_EQ(cv.Colours(), std::set<COLORREF>{0xFFFFFF}) << "measuring draws nothing";
    RECT narrow = {0, 0, 8, 30};
    SetBkMode(cv.dc, TRANSPARENT);
    DrawText(cv.dc, "Wide text", -1, &narrow, DT_LEFT | DT_SINGLELINE);
    EXPECT_LT(cv.Columns(0).second, 8) << "clipped to its rectangle";
}

TEST(GdiText, DrawTextBreaksWordsAndLines)
{
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int word = LOWORD(GetTextExtent(dc, "word", 4));
    struct Case {
        const char* text;
        UINT format;
        int width, lines;
    } cases[] = {
        {"word word word", DT_WORDBREAK, word + 2, 3},
        {"word word word", DT_WORDBREAK, 1000, 1},
        {"word word word", DT_WORDBREAK | DT_SINGLELINE, word, 1},
        {"line\r\nline\nline", DT_LEFT, 1000, 3},
        {"longerthanthewidth word", DT_WORDBREAK, word + 2, 2},
        {"", DT_LEFT, 100, 1},
    };
    for (const Case& c : cases) {
        RECT r = {0, 0, c.width, 0};
        EXPECT_EQ(DrawText(dc, c.text, -1, &r, c.format | DT_CALCRECT), c.lines * tm.tmHeight) << c.text;
    }
    DeleteDC(dc);
}

TEST(GdiText, PrefixesUnderlineTheirCharacter)
{
    Canvas a(80, 20), b(80, 20), c(80, 20);
    RECT r = {0, 0, 80, 20};
    DrawText(a.dc, "&File", -1, &r, DT_SINGLELINE);
    DrawText(b.dc, "File", -1, &r, DT_SINGLELINE);
    DrawText(c.dc, "&File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    int plain = b.Count(0, r), marked = a.Count(0, r);
    EXPECT_GT(marked, plain) << "the F is underlined";
    TEXTMETRIC tm;
    GetTextMetrics(a.dc, &tm);
    RECT underline = {0, tm.tmAscent + 1, 80, tm.tmAscent + 2};
    int fw = LOWORD(GetTextExtent(a.dc, "F", 1));
    EXPECT_EQ(a.Count(0, underline) - b.Count(0, underline), fw) << "under the F only";
    EXPECT_GT(c.Count(0, r), plain) << "without prefixes the '&' is drawn";
    Canvas d(80, 20);
    DrawText(d.dc, "A&&B", -1, &r, DT_SINGLELINE);
    Canvas e(80, 20);
    DrawText(e.dc, "A&B", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(d.Count(0, r), e.Count(0, r)) << "&& shows one &";
}

TEST(GdiText, FallsBackToLiberationSansWhenTheBitmapFontsAreMissing)
{
    GdiSetFontPaths("/nonexistent", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    Canvas cv(60, 20);
    HFONT helv = Font(-11, "Helv");
    SelectObject(cv.dc, helv);
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(cv.dc, &tm));
    char face[LF_FACESIZE];
    GetTextFace(cv.dc, sizeof face, face);
    EXPECT_STREQ(face, "Liberation Sans");
    EXPECT_GE(tm.tmHeight, 11);
    EXPECT_LE(tm.tmHeight, 16);
    SetTextColor(cv.dc, RGB(0, 128, 0));
    TextOut(cv.dc, 0, 0, "Screen", 6);
    EXPECT_GT(cv.Count(RGB(0, 128, 0), {0, 0, 60, 20}), 10);
    EXPECT_EQ(cv.Colours().size(), 2u) << "monochrome: no shades";
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(helv);
    GdiSetFontPaths("/usr/share/wine/fonts", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
}

TEST(GdiText, ExtTextOutFillsAndClipsToItsRectangle)
{
    Canvas cv(60, 20);
    SetBkColor(cv.dc, RGB(0, 200, 0));
    SetBkMode(cv.dc, TRANSPARENT);
    RECT r = {5, 2, 25, 18};
    ASSERT_TRUE(ExtTextOut(cv.dc, 5, 2, ETO_OPAQUE | ETO_CLIPPED, &r, "Wide text here", 14, nullptr));
    EXPECT_EQ(cv.Count(RGB(0, 200, 0), {0, 0, 60, 20}) + cv.Count(0, r), 20 * 16) << "the rectangle is filled";
    EXPECT_EQ(cv.Count(0, {25, 0, 60, 20}), 0) << "no ink beyond the rectangle";
    int dx[3] = {10, 10, 10};
    Canvas spaced(60, 20);
    ExtTextOut(spaced.dc, 0, 0, 0, nullptr, "iii", 3, dx);
    auto cols = spaced.Columns(0);
    EXPECT_GE(cols.second, 20) << "the third character starts 20 pixels in";
}

TEST(GdiText, TextAlignmentPlacesTheCell)
{
    HDC probe = CreateCompatibleDC(nullptr);
    TEXTMETRIC tm;
    GetTextMetrics(probe, &tm);
    int w = LOWORD(GetTextExtent(probe, "Hi", 2));
    DeleteDC(probe);
    struct Case {
        UINT align;
        int left, top;  // of the opaque cell, for the reference point (40, 20)
    } cases[] = {
        {TA_LEFT | TA_TOP, 40, 20},
        {TA_RIGHT | TA_TOP, 40 - w, 20},
        {TA_CENTER | TA_BOTTOM, 40 - w / 2, 20 - tm.tmHeight},
        {TA_LEFT | TA_BASELINE, 40, 20 - tm.tmAscent},
    };
    for (const Case& c : cases) {
        Canvas cv(80, 40);
        SetBkColor(cv.dc, RGB(0, 0, 255));
        EXPECT_EQ(SetTextAlign(cv.dc, c.align), (UINT)(TA_LEFT | TA_TOP));
        TextOut(cv.dc, 40, 20, "Hi", 2);
        EXPECT_EQ(GetPixel(cv.dc, c.left, c.top), RGB(0, 0, 255)) << c.align;
        EXPECT_NE(GetPixel(cv.dc, c.left - 1, c.top), RGB(0, 0, 255)) << c.align;
        EXPECT_NE(GetPixel(cv.dc, c.left, c.top - 1), RGB(0, 0, 255)) << c.align;
    }
    Canvas cv(80, 40);
    SetTextAlign(cv.dc, TA_UPDATECP);
    MoveTo(cv.dc, 3, 4);
    TextOut(cv.dc, 0, 0, "Hi", 2);
    EXPECT_EQ(GetCurrentPosition(cv.dc), (DWORD)MAKELONG(3 + w, 4)) << "the current position moves past the text";
    RECT clip = {0, 0, 80, 40};
    ExtTextOut(cv.dc, 0, 0, ETO_CLIPPED, &clip, "Hi", 2, nullptr);
    EXPECT_EQ(GetCurrentPosition(cv.dc), (DWORD)MAKELONG(3 + 2 * w, 4)) << "also when clipped";
    RECT outside = {70, 0, 80, 40};
    EXPECT_EQ(IntersectClipRect(cv.dc, 0, 0, 60, 40), SIMPLEREGION);
    ExtTextOut(cv.dc, 0, 0, ETO_CLIPPED, &outside, "Hi", 2, nullptr);
    RECT box;
    GetClipBox(cv.dc, &box);
    EXPECT_EQ(box.right, 60) << "the program's clip comes back after the call";
}

}  // namespace
