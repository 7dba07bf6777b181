// Text: metrics and extents of the selected font, TextOut and ExtTextOut, and DrawText with
// alignment, word breaks and '&' prefixes. Text is drawn in the text colour over, in opaque
// mode, cells filled with the background colour; the binary raster operation does not apply.
#include "win/gdi/text_internal.h"
#include "win/kernel/kernel.h"

#include <algorithm>
#include <cstring>

namespace {

// Win16 coordinates, advances and counts are 16-bit: larger values are held at its range, so
// that positions, widths and their sums over a run stay far within int.
int Coord(int v) { return std::clamp(v, -32768, 32767); }
RECT Clamped(const RECT& r) { return {Coord(r.left), Coord(r.top), Coord(r.right), Coord(r.bottom)}; }
int Count(long long count) { return (int)std::clamp(count, 0LL, 32767LL); }

const LOGFONT* DcLogFont(DeviceContext* dc)
{
    GdiObject* o = GdiSelected(HandleAs<HGDIOBJ>(dc->fontHandle));
    return o && o->type == GdiType::Font ? &o->logFont : nullptr;
}

// Narrows a context's clip to a logical rectangle for the length of one call, and puts the
// program's own clip back afterwards (nothing else of the context changes).
struct ClipFor {
    DeviceContext* dc;
    bool had;
    std::vector<RECT> userClip;
    ClipFor(DeviceContext* d, const RECT* r) : dc(r ? d : nullptr), had(d->hasUserClip), userClip(d->userClip)
    {
        if (!dc) return;
        RECT dev = {DevX(d, r->left), DevY(d, r->top), DevX(d, r->right), DevY(d, r->bottom)};
        d->userClip = had ? RectsIntersect(userClip, {dev}) : std::vector<RECT>{dev};
        if (RectEmpty(dev)) d->userClip.clear();
        d->hasUserClip = true;
        DcUpdateClip(d);
    }
    ~ClipFor()
    {
        if (!dc) return;
        dc->hasUserClip = had;
        dc->userClip = std::move(userClip);
        DcUpdateClip(dc);
    }
};

// Paints a device-independent run with the raster operation set aside.
void CopySpan(DeviceContext* dc, int y, int x0, int x1, COLORREF color)
{
    int rop = dc->rop2;
    dc->rop2 = R2_COPYPEN;
    DcPaintSpan(dc, y, x0, x1, color);
    dc->rop2 = rop;
}

void PaintGlyph(DeviceContext* dc, const GdiGlyph& g, int x, int y, COLORREF color)
{
    for (int r = 0; r < g.height; ++r) {
        const uint8_t* row = &g.bits[(size_t)r * g.width];
        for (int c = 0; c < g.width;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            int start = c;
            while (c < g.width && row[c]) ++c;
            CopySpan(dc, y + r, x + start, x + c - 1, color);
        }
    }
}

struct Run {
    const char* text;
    int count;
    const std::vector<bool>* underline = nullptr;  // per character: drawn underlined
    const int* dx = nullptr;                       // per character: its advance
    bool expandTabs = false;
};

int TabStop(const GdiFontFace* f, int offset)
{
    int tab = 8 * std::max(1, f->tm.tmAveCharWidth);
    return (offset / tab + 1) * tab;
}

// The advance of each byte of a run: a character's advance goes to its first byte, and the
// other bytes of a UTF-8 sequence advance by nothing (a per-byte dx array, as ExtTextOut
// takes, is followed as given).
std::vector<int> Advances(GdiFontFace* f, const Run& run)
{
    std::vector<int> out(run.count);
    std::string_view text(run.text, (size_t)run.count);
    int offset = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = TextCharLength(text, i);
        if (run.dx)
            for (size_t k = i; k < i + length; ++k) out[k] = Coord(run.dx[k]);
        else if (run.expandTabs && text[i] == '\t')
            out[i] = TabStop(f, offset) - offset;
        else
            out[i] = FontCharGlyph(f, TextCharAt(text, i)).advance;
        for (size_t k = i; k < i + length; ++k) offset += out[k];
        i += length;
    }
    return out;
}

int RunWidth(GdiFontFace* f, const Run& run)
{
    int w = 0;
    for (int a : Advances(f, run)) w += a;
    return w;
}

// Draws a run with its top-left corner at (x, y); returns its width.
int DrawRun(DeviceContext* dc, GdiFontFace* f, int x, int y, const Run& run)
{
    std::vector<int> adv = Advances(f, run);
    int width = 0;
    for (int a : adv) width += a;
    const TEXTMETRIC& tm = f->tm;
    if (dc->bkMode == OPAQUE)
        for (int r = 0; r < tm.tmHeight; ++r) CopySpan(dc, y + r, x, x + width + tm.tmOverhang - 1, dc->bkColor);
    const LOGFONT* lf = DcLogFont(dc);
    int pen = x;
    std::string_view text(run.text, (size_t)run.count);
    for (int i = 0, next = 0; i < run.count; ++i) {
        if (i == next) {
            next = i + (int)TextCharLength(text, (size_t)i);
            if (!(run.expandTabs && text[i] == '\t')) {
                const GdiGlyph& g = FontCharGlyph(f, TextCharAt(text, (size_t)i));
                for (int bold = 0; bold <= (f->emboldened ? 1 : 0); ++bold)
                    PaintGlyph(dc, g, pen + g.left + bold, y + tm.tmAscent - g.top, dc->textColor);
            }
        }
        bool under = (lf && lf->lfUnderline) || (run.underline && (*run.underline)[i]);
        if (under && adv[i] > 0) CopySpan(dc, y + tm.tmAscent + 1, pen, pen + adv[i] - 1, dc->textColor);
        if (lf && lf->lfStrikeOut && adv[i] > 0)
            CopySpan(dc, y + tm.tmAscent - tm.tmAscent / 3, pen, pen + adv[i] - 1, dc->textColor);
        pen += adv[i];
    }
    GdiWriteSerialBump();
    return width;
}

}  // namespace

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics)
{
    DeviceContext* dc = DcFromHandle(hdc);
    GdiFontFace* f = dc ? DcFontFace(dc) : nullptr;
    if (!f || !metrics) return FALSE;
    *metrics = f->tm;
    if (const LOGFONT* lf = DcLogFont(dc)) {
        metrics->tmUnderlined = lf->lfUnderline ? 1 : 0;
        metrics->tmStruckOut = lf->lfStrikeOut ? 1 : 0;
    }
    return TRUE;
}

int GetTextFace(HDC hdc, int count, LPSTR face)
{
    DeviceContext* dc = DcFromHandle(hdc);
    GdiFontFace* f = dc ? DcFontFace(dc) : nullptr;
    if (!f || !face || count <= 0) return 0;
    size_t n = std::min(f->face.size(), (size_t)count - 1);
    std::memcpy(face, f->face.data(), n);
    face[n] = 0;
    return (int)n;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    GdiFontFace* f = dc ? DcFontFace(dc) : nullptr;
    if (!f || !text || count < 0) return 0;
    int w = RunWidth(f, {text, Count(count)});
    return (DWORD)MAKELONG(w + (count ? f->tm.tmOverhang : 0), f->tm.tmHeight);
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return 0;
    UINT previous = dc->textAlign;
    dc->textAlign = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
    return previous;
}

UINT GetTextAlign(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->textAlign : 0;
}

// Draws a run placed by the context's text alignment: the reference point (x, y), or the
// current position, is its left, right or centre and its top, baseline or bottom.
static void AlignedRun(DeviceContext* dc, GdiFontFace* f, int x, int y, const Run& run)
{
    UINT a = dc->textAlign;
    if (a & TA_UPDATECP) x = dc->position.x, y = dc->position.y;
    x = Coord(x);
    y = Coord(y);
    const UINT h = a & TA_CENTER, v = a & TA_BASELINE;
    int w = RunWidth(f, run);
    int left = h == TA_CENTER ? x - w / 2 : h == TA_RIGHT ? x - w : x;
    int top = v == TA_BASELINE ? y - f->tm.tmAscent : v == TA_BOTTOM ? y - f->tm.tmHeight : y;
    DrawRun(dc, f, left, top, run);
    // The current position moves past the text (to its left end when aligned right).
    if (a & TA_UPDATECP) dc->position.x = h == TA_RIGHT ? left : h == TA_LEFT ? left + w : x;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    GdiFontFace* f = dc ? DcFontFace(dc) : nullptr;
    if (!f || !text || count < 0) return FALSE;
    AlignedRun(dc, f, x, y, {text, Count(count)});
    return TRUE;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx)
{
    DeviceContext* dc = DcFromHandle(hdc);
    GdiFontFace* f = dc ? DcFontFace(dc) : nullptr;
    if (!f || (count && !text)) return FALSE;
    const RECT box = rect ? Clamped(*rect) : RECT{};
    ClipFor clip(dc, rect && (options & ETO_CLIPPED) ? &box : nullptr);
    if (rect && (options & ETO_OPAQUE)) {
        // Only the rows the surface has can show the background.
        int rows = DcSurface(dc).height;
        for (int r = std::max(box.top, -dc->origin.y); r < std::min(box.bottom, rows - dc->origin.y); ++r)
            CopySpan(dc, r, box.left, box.right - 1, dc->bkColor);
    }
    if (count) AlignedRun(dc, f, x, y, {text, Count(count), nullptr, dx});
    return TRUE;
}

// ---- DrawText --------------------------------------------------------------------------

namespace {

struct TextLine {
    std::string text;
    std::vector<bool> underline;
};

// Takes '&' prefixes out of a line: "&&" is one '&', "&x" underlines x.
TextLine Unprefix(const std::string& raw, bool prefixes)
{
    TextLine line;
    for (size_t i = 0; i < raw.size(); ++i) {
        bool mark = false;
        if (prefixes && raw[i] == '&' && i + 1 < raw.size()) {
            ++i;
            mark = raw[i] != '&';
        } else if (prefixes && raw[i] == '&') {
            continue;  // a lone '&' at the end shows nothing
        }
        line.text += raw[i];
        line.underline.push_back(mark);
    }
    return line;
}

std::vector<std::string> SplitLines(const std::string& text, bool single)
{
    if (single) return {text};
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\n' || text[i] == '\r')
            out.emplace_back();
        else
            out.back() += text[i];
    }
    return out;
}

int LineWidth(GdiFontFace* f, const TextLine& l, bool tabs)
{
    return RunWidth(f, {l.text.data(), (int)l.text.size(), nullptr, nullptr, tabs});
}

TextLine Slice(const TextLine& l, size_t from, size_t to)
{
    return {l.text.substr(from, to - from),
        std::vector<bool>(l.underline.begin() + (long)from, l.underline.begin() + (long)to)};
}

// Breaks a line at blanks so that each piece fits `width`; a word wider than the width
// stands alone on its line. Blanks at a break are dropped.
void WrapLine(GdiFontFace* f, const TextLine& l, int width, bool tabs, std::vector<TextLine>* out)
{
    const size_t n = l.text.size();
    size_t start = 0;
    do {
        size_t fit = std::string::npos, pos = start;
        while (true) {
            size_t next = std::min(l.text.find(' ', pos), n);
            if (next > start) {
                bool fits = LineWidth(f, Slice(l, start, next), tabs) <= width;
                if (!fits && fit != std::string::npos) break;
                fit = next;
                if (!fits) break;
            }
            if (next >= n) break;
            pos = next + 1;
        }
        if (fit == std::string::npos) fit = n;
        out->push_back(Slice(l, start, fit));
        start = fit;
        while (start < n && l.text[start] == ' ') ++start;
    } while (start < n);
}

}  // namespace

// The lines DrawText shows: split at line ends (unless single-line), prefixes taken out,
// broken at blanks to fit the rectangle when asked.
static std::vector<TextLine> LayOutLines(GdiFontFace* f, const std::string& all, const RECT& rect, UINT format)
{
    bool single = format & DT_SINGLELINE, tabs = format & DT_EXPANDTABS;
    std::vector<TextLine> lines;
    for (const std::string& raw : SplitLines(all, single)) {
        TextLine l = Unprefix(raw, !(format & DT_NOPREFIX));
        if ((format & DT_WORDBREAK) && !single)
            WrapLine(f, l, rect.right - rect.left, tabs, &lines);
        else
            lines.push_back(l);
    }
    return lines;
}

static int FirstLineTop(const RECT& rect, UINT format, int lineHeight)
{
    if (!(format & DT_SINGLELINE)) return rect.top;
    if (format & DT_VCENTER) return rect.top + (rect.bottom - rect.top - lineHeight) / 2;
    if (format & DT_BOTTOM) return rect.bottom - lineHeight;
    return rect.top;
}

static int LineLeft(const RECT& rect, UINT format, int width)
{
    if (format & DT_CENTER) return rect.left + (rect.right - rect.left - width) / 2;
    if (format & DT_RIGHT) return rect.right - width;
    return rect.left;
}

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format)
{
    DeviceContext* dc = DcFromHandle(hdc);
    GdiFontFace* f = dc ? DcFontFace(dc) : nullptr;
    if (!f || !text || !rect) return 0;
    std::string all = count < 0 ? std::string(text) : std::string(text, (size_t)count);
    if (all.size() > 32767) all.resize(32767);
    const RECT box = Clamped(*rect);
    std::vector<TextLine> lines = LayOutLines(f, all, box, format);
    bool tabs = format & DT_EXPANDTABS;
    int lineHeight = f->tm.tmHeight + ((format & DT_EXTERNALLEADING) ? f->tm.tmExternalLeading : 0);
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& l : lines) widest = std::max(widest, LineWidth(f, l, tabs));
        *rect = box;
        rect->right = box.left + widest;
        rect->bottom = box.top + Coord((int)std::min((long long)lineHeight * (long long)lines.size(), 65535LL));
        return rect->bottom - rect->top;
    }
    ClipFor clip(dc, (format & DT_NOCLIP) ? nullptr : &box);
    int y = FirstLineTop(box, format, lineHeight);
    for (const TextLine& l : lines) {
        if (y > 32767) break;  // the lines below lie beyond any coordinate
        int x = LineLeft(box, format, LineWidth(f, l, tabs));
        DrawRun(dc, f, x, y, {l.text.data(), (int)l.text.size(), &l.underline, nullptr, tabs});
        y += lineHeight;
    }
    return y - box.top;
}
