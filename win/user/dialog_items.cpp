// The calls that reach a dialog's controls by id: texts, numbers, check states, messages,
// and the conversion of dialog units with the dialog's font.
#include "win/kernel/kernel.h"
#include "win/user/user.h"
#include "win/user/ui_internal.h"

#include <cstdio>
#include <cstdlib>

// Finds a dialog's controls by id and passes texts, numbers and check states to them as window
// messages. The lookup tries the dialog's own list in creation order, then the window's children,
// so it also works on a window without dialog state; among equal ids the first found wins. Ids are
// compared as 16-bit values, so -1 finds a control created with -1 and stored as 65535. A missing
// control is tolerated: setters do nothing and getters return 0.
HWND GetDlgItem(HWND dialog, int id)
{
    if (DialogState* state = DialogStateOf(dialog)) {
        for (HWND control : state->controls)
            if (IsWindow(control) && GetDlgCtrlID(control) == static_cast<int>(static_cast<WORD>(id))) return control;
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == static_cast<int>(static_cast<WORD>(id))) return child;
    return nullptr;
}

int GetDlgCtrlID(HWND control)
{
    if (!IsWindow(control)) return 0;
    return static_cast<int>(static_cast<WORD>(GetWindowWord(control, GWW_ID)));
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    if (HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text ? text : "");
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND control = GetDlgItem(dialog, id);
    if (!buffer || size <= 0) return 0;
    // Ends the buffer before the control is looked at, so callers such as GetDlgItemInt read an
    // empty text when it is missing.
    buffer[0] = '\0';
    if (!control) return 0;
    return static_cast<int>(
        SendMessage(control, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

// Only the low 16 bits are shown: 0xFFFF prints as -1 when signed and as 65535 when not.
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<SHORT>(value)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<WORD>(value)));
    SetDlgItemText(dialog, id, text);
}

// Zero is both a valid number and the failure result; only translated tells them apart.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    char text[64];
    if (translated) *translated = FALSE;
    GetDlgItemText(dialog, id, text, sizeof text);
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    while (end && *end == ' ') ++end;
    // Needs at least one digit, nothing but spaces after the number, and a 16-bit range: 40000
    // passes unsigned but fails signed, and -1 the reverse.
    bool ok = end && end != text && *end == '\0' &&
              (isSigned ? (value >= -32768 && value <= 32767) : (value >= 0 && value <= 65535));
    if (!ok) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) return FALSE;
    SendMessage(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

// Clears every id from first to last except check; a check outside that range leaves them all
// cleared.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    for (int id = first; id <= last; ++id) CheckDlgButton(dialog, id, id == check ? 1 : 0);
    return TRUE;
}

void MapDialogRect(HWND dialog, RECT* rect)
{
    DialogState* state = DialogStateOf(dialog);
    if (!rect || !state) return;
    *rect = [&] {
        RECT r =
            DialogRectToPixels(state->units, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        // Both corners are scaled from the origin, so adjoining rectangles share an edge after
        // rounding. With baseX 7, left 1 and right 3 give 2 and 5, while adding the scaled width
        // would give 6.
        RECT corner = DialogRectToPixels(state->units, rect->right, rect->bottom, 0, 0);
        r.right = corner.left;
        r.bottom = corner.top;
        return r;
    }();
}

LONG GetDialogBaseUnits()
{
    KernelSystemWork system;
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DialogUnits units = DialogUnitsOf(MeasureOf(dc));
    DeleteDC(dc);
    return MAKELONG(units.baseX, units.baseY);
}
