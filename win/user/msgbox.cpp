// MessageBox: a modal dialog of its own, centred on the screen, with the icon of its style,
// the word-wrapped text in the system font and a row of buttons; Enter answers the default
// button, Escape Cancel (or OK when OK is the only button), Y and N the Yes and No buttons.
// It allocates no KERNEL memory, so that it still shows when memory is short.
#include "win/user/user.h"
#include "win/user/ui_internal.h"
#include "win/kernel/kernel.h"

#include <optional>

namespace {

constexpr int kTextId = 0xFFFF, kIconId = 0xFFFE;

struct IconChoice {
    UINT style;
    LPCSTR icon;
};
const IconChoice kIcons[] = {{MB_ICONHAND, IDI_HAND}, {MB_ICONQUESTION, IDI_QUESTION},
    {MB_ICONEXCLAMATION, IDI_EXCLAMATION}, {MB_ICONASTERISK, IDI_ASTERISK}};

LPCSTR IconFor(UINT style)
{
    for (const IconChoice& choice : kIcons)
        if ((style & MB_ICONMASK) == choice.style) return choice.icon;
    return nullptr;
}

bool HasButton(HWND box, int id) { return GetDlgItem(box, id) != nullptr; }

BOOL CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        HWND focus = reinterpret_cast<HWND>(lParam);
        if (focus) SetFocus(focus);
        return FALSE;
    }
    case WM_COMMAND: {
        int id = static_cast<int>(LOWORD(wParam));
        if (id == IDCANCEL && !HasButton(box, IDCANCEL)) {
            // Escape and the close box answer OK when OK is all there is.
            if (HasButton(box, IDOK) && !HasButton(box, IDYES) && !HasButton(box, IDRETRY)) EndDialog(box, IDOK);
            return TRUE;
        }
        if (id >= IDOK && id <= IDNO && HasButton(box, id)) EndDialog(box, id);
        return TRUE;
    }
    default: return FALSE;
    }
}

RECT CentredOnScreen(SIZE client, DWORD style)
{
    RECT outer{0, 0, client.cx, client.cy};
    AdjustWindowRect(&outer, style, FALSE);
    int w = outer.right - outer.left, h = outer.bottom - outer.top;
    int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    return RECT{x - outer.left, y - outer.top, x - outer.left + client.cx, y - outer.top + client.cy};
}

MessageBoxLayout Measure(LPCSTR text, bool icon, int buttons)
{
    KernelSystemWork system;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    MessageBoxLayout layout = LayoutMessageBox(text, icon, buttons, GetSystemMetrics(SM_CXSCREEN), MeasureOf(dc));
    SelectObject(dc, old);
    DeleteDC(dc);
    return layout;
}

MessageBoxAnswerProc answerProc = nullptr;

// An answer is good only when it names one of the box's own buttons.
bool IsButtonOf(const std::vector<MessageBoxButton>& buttons, int id)
{
    for (const MessageBoxButton& b : buttons)
        if (b.id == id) return true;
    return false;
}

}  // namespace

void SetMessageBoxAnswer(MessageBoxAnswerProc answer) { answerProc = answer; }

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    return UnlessOutOfMemory<int>(0, [&]() -> int {
        if (!text) text = "";
        // Building the box is the system's work, not the program's: a planned failure of a
        // window or an object waits for the program's own call.
        std::optional<KernelSystemWork> building(std::in_place);
        std::vector<MessageBoxButton> buttons = MessageBoxButtons(style);
        if (answerProc) {
            int id = answerProc(text, caption ? caption : "Error", style);
            if (IsButtonOf(buttons, id)) return id;
        }
        LPCSTR iconName = IconFor(style);
        MessageBoxLayout layout = Measure(text, iconName != nullptr, static_cast<int>(buttons.size()));
        const DWORD boxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        RECT client = CentredOnScreen(layout.client, boxStyle | WS_DLGFRAME);
        HFONT font = (HFONT)GetStockObject(SYSTEM_FONT);
        MarkNextTopLevelModal(true);
        HWND box =
            DialogCreateWindow(owner, boxStyle, client, caption ? caption : "Error", font, false, MessageBoxProc, nullptr);
        MarkNextTopLevelModal(false);
        if (!box) return 0;
        if (iconName) {
            HWND icon = DialogAddControl(box, "static", "", kIconId, SS_ICON | WS_VISIBLE, layout.icon, nullptr);
            if (icon) SendMessage(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, iconName)), 0);
        }
        RECT textRect = layout.text;
        textRect.right += 4;  // room for a wrap that measures a little wider
        DWORD align = iconName ? SS_LEFT : SS_CENTER;
        DialogAddControl(box, "static", text, kTextId, align | SS_NOPREFIX | WS_VISIBLE, textRect, nullptr);
        size_t defaultIndex = std::min<size_t>((style & MB_DEFMASK) >> 8, buttons.size() - 1);
        HWND focus = nullptr;
        for (size_t i = 0; i < buttons.size(); ++i) {
            DWORD kind = i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            HWND button = DialogAddControl(box, "button", buttons[i].text, buttons[i].id,
                kind | WS_TABSTOP | WS_VISIBLE | (i == 0 ? WS_GROUP : 0), layout.buttons[i], nullptr);
            if (!button) {
                DestroyWindow(box);
                return 0;
            }
            if (i == defaultIndex) focus = button;
        }
        if (DialogState* state = DialogStateOf(box)) state->defaultId = buttons[defaultIndex].id;
        building.reset();
        DialogInit(box, reinterpret_cast<LPARAM>(focus));
        return DialogRunModal(box, owner);
    });
}
