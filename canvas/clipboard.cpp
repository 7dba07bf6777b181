// Cut, Copy and Paste through the clipboard, and the Paste Options dialog. The bitmap put on
// the clipboard is built from WorkImage's indices and ColorTable, and a paste writes only the
// cells its bitmap reaches, so neither depends on what the sample window shows on the screen.
#include "canvas/canvas.h"
#include "canvas/selection.h"
#include "image/image.h"
#include "records/ids.h"
#include "records/marquee.h"
#include "records/state.h"
#include "win/windows.h"

namespace {

// The two lines the Paste Options dialog shows, composed before it opens.
char PasteLine1[PASTE_LINE_CHARS];
char PasteLine2[PASTE_LINE_CHARS];

// A pixel as the sample window shows it: its palette colour, a transparent one in the
// screen colour.
COLORREF CellColor(const BYTE* bits, int x, int y)
{
    int index = GetMaskBit(x, y, bits) ? EditorState.ScreenColor : GetColorIndex(x, y, bits);
    return ColorTable[index & 15];
}

void FillFromImage(HDC memory, const SelectionCells& s)
{
    LockedBlock bits(WorkImage.bits);
    if (!bits.bytes) return;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) SetPixel(memory, x, y, CellColor(bits.bytes, s.left + x, s.top + y));
}

// Hands the bitmap to the clipboard, which owns it from then on; on failure it is deleted.
bool PutOnClipboard(HBITMAP bitmap)
{
    if (!OpenClipboard(MainWindow)) {
        DeleteObject(bitmap);
        return false;
    }
    EmptyClipboard();
    bool taken = SetClipboardData(CF_BITMAP, (HANDLE)bitmap) != nullptr;
    CloseClipboard();
    if (!taken) DeleteObject(bitmap);
    return taken;
}

void WhitenCells(const SelectionCells& s)
{
    LockedBlock bits(WorkImage.bits);
    if (!bits.bytes) return;
    for (int y = s.top; y <= s.bottom; ++y)
        for (int x = s.left; x <= s.right; ++x) SetColorIndex(x, y, bits.bytes, 15);
}

// Runs the Paste Options dialog: 1 for OK, 0 for Cancel, -1 when it could not be shown.
int AskPasteOptions(HWND owner, int bitmapWidth, int bitmapHeight, const SelectionCells& s)
{
    ComposePasteLines(PasteLine1, PasteLine2, bitmapWidth, bitmapHeight, s.width, s.height);
    // A procedure instance is the procedure itself on these services.
    return DialogBox(AppInstance, "STRETCH_CLIP", owner, STRETCHCLIPDLGPROC);
}

// The Paste Options dialog or a message deactivated the main window, which hid the
// selection; it stays after Cut, Copy and Paste, so it comes back with its menu items.
void ShowSelectionAgain(bool wasShown)
{
    if (!wasShown || EditorState.SelectionShown == 1 || EditorState.CurrentTool != IDT_SELECT) return;
    ToggleMarquee(EditWindow);
    SetSelectionItems(MF_ENABLED, IsClipboardFormatAvailable(CF_BITMAP) ? MF_ENABLED : MF_GRAYED);
}

}  // namespace

bool PasteCells(HDC sample, HDC source, int bitmapWidth, int bitmapHeight, const SelectionCells& s)
{
    SelectionCells cover = PasteCover(s, bitmapWidth, bitmapHeight, EditorState.PasteMode);
    HDC scratch = CreateCompatibleDC(sample);
    HBITMAP picture = scratch ? CreateCompatibleBitmap(sample, s.width, s.height) : 0;
    if (!picture) {
        if (scratch) DeleteDC(scratch);
        return false;
    }
    HGDIOBJ old = SelectObject(scratch, picture);
    // Whole rows and columns are dropped or repeated, never mixed: each pixel keeps a colour
    // that the bitmap holds.
    SetStretchBltMode(scratch, COLORONCOLOR);
    if (EditorState.PasteMode == 2)
        StretchBlt(scratch, 0, 0, s.width, s.height, source, 0, 0, bitmapWidth, bitmapHeight, SRCCOPY);
    else
        StretchBlt(scratch, 0, 0, cover.width, cover.height, source, 0, 0, cover.width, cover.height, SRCCOPY);
    {
        LockedBlock bits(WorkImage.bits);
        for (int y = 0; bits.bytes && y < cover.height; ++y)
            for (int x = 0; x < cover.width; ++x)
                SetColorIndex(cover.left + x, cover.top + y, bits.bytes, ColorIndexOf(GetPixel(scratch, x, y)));
    }
    SelectObject(scratch, old);
    DeleteDC(scratch);
    DeleteObject(picture);
    return true;
}

void CopySelection(int mode)
{
    SelectionCells s = CurrentSelectionCells();
    bool wasShown = SelectionExists();
    HDC sample = GetDC(SampleWindow);
    HDC memory = CreateCompatibleDC(sample);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(sample, s.width, s.height) : 0;
    bool copied = false;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        FillFromImage(memory, s);
        SelectObject(memory, old);  // the clipboard takes a bitmap no context holds
        copied = PutOnClipboard(bitmap);
        if (copied)
            EnableMenuItem(GetMenu(MainWindow), IDM_PASTE, MF_BYCOMMAND | MF_ENABLED);
        else
            ReportError("Unable to put the bitmap on the Clipboard");
    } else {
        ReportError("Unable to create bitmap for copy buffer");
    }
    if (memory) DeleteDC(memory);
    ReleaseDC(SampleWindow, sample);
    // Cut whitens only what is safe on the clipboard; the mask bits stay as they were.
    if (copied && mode == 1) {
        WhitenCells(s);
        RepaintImage(false);
    }
    ShowSelectionAgain(wasShown);
}

void PasteClipboard(HWND owner)
{
    SelectionCells s = CurrentSelectionCells();
    bool wasShown = SelectionExists();
    // A picture is offered but cannot be had (another program holds the clipboard open, or
    // the picture is too large for the memory left): that is a failure to say, not an empty
    // clipboard.
    bool opened = OpenClipboard(MainWindow);
    HBITMAP bitmap = opened ? (HBITMAP)GetClipboardData(CF_BITMAP) : nullptr;
    if (!bitmap) {
        bool offered = IsClipboardFormatAvailable(CF_BITMAP);
        if (opened) CloseClipboard();
        if (offered) ReportError("Unable to read the Clipboard bitmap");
        ShowSelectionAgain(wasShown);
        return;
    }
    HDC sample = GetDC(SampleWindow);
    HDC memory = CreateCompatibleDC(sample);
    HGDIOBJ old = memory ? SelectObject(memory, bitmap) : 0;
    BITMAP info{};
    if (!old || !GetObject(bitmap, sizeof info, &info)) {
        ReportError("Unable to read the Clipboard bitmap");
    } else {
        int result = 1;
        if (info.bmWidth != s.width || info.bmHeight != s.height)
            result = AskPasteOptions(owner, info.bmWidth, info.bmHeight, s);
        if (result == -1) ReportError("Unable to show the Paste Options dialog");
        if (result == 1) {
            if (PasteCells(sample, memory, info.bmWidth, info.bmHeight, s))
                RepaintImage(false);
            else
                ReportError("Unable to create bitmap for paste buffer");
        }
    }
    if (old) SelectObject(memory, old);  // the bitmap stays the clipboard's
    if (memory) DeleteDC(memory);
    ReleaseDC(SampleWindow, sample);
    CloseClipboard();
    ShowSelectionAgain(wasShown);
}

BOOL CALLBACK STRETCHCLIPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        EditorState.PasteMode = 2;
        SetDlgItemText(dialog, IDC_LINE1, PasteLine1);
        SetDlgItemText(dialog, IDC_LINE2, PasteLine2);
        CheckDlgButton(dialog, IDC_STRETCH, 1);
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;  // the focus is set
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: EndDialog(dialog, 1); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return FALSE;
        case IDC_STRETCH:
            CheckDlgButton(dialog, IDC_STRETCH, 1);
            CheckDlgButton(dialog, IDC_CLIP, 0);
            EditorState.PasteMode = 2;
            return FALSE;
        case IDC_CLIP:
            CheckDlgButton(dialog, IDC_CLIP, 1);
            CheckDlgButton(dialog, IDC_STRETCH, 0);
            EditorState.PasteMode = 1;
            return FALSE;
        }
        return FALSE;
    }
    return FALSE;
}
