// The text caret as the host sees it: the field with the keyboard focus says where it draws
// its caret, and the host learns the spot in its surface's pixels, so that an input method
// composes beside it and an on-screen keyboard comes up only while a field has the focus.
#include "win/user/core_state.h"
#include "win/user/ui_internal.h"
#include "win/user/window_internal.h"

void NoteTextCaret(HWND field, const RECT* caret)
{
    UserState& u = User();
    void (*tell)(HostSurface, const HostRect&) = Host().SetTextCaret;
    if (!caret) {
        if (u.textCaret != field) return;
        u.textCaret = nullptr;
        if (tell) tell(0, {});
        return;
    }
    Window* w = WindowFromHandle(field);
    Window* top = w ? TopLevelOf(w) : nullptr;
    if (!top || !top->surface || u.focus != field) return;
    u.textCaret = field;
    if (!tell) return;
    POINT client = ClientOrigin(w);
    int dx = client.x - top->rect.left - top->extents.left, dy = client.y - top->rect.top - top->extents.top;
    tell(top->surface, {caret->left + dx, caret->top + dy, caret->right + dx, caret->bottom + dy});
}
