// The program-wide records and the warning box.
#include "records/state.h"

#include "records/ids.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

EditorStateRecord InitialEditorState()
{
    // Zeroing gives every field not set below its start value: LineWidth 0, no drag, no marquee,
    // null brushes.
    EditorStateRecord initial{};
    initial.CurrentTool = IDT_PENCIL;
    // The slot is the tool's offset from IDT_LINE, so it must change together with CurrentTool.
    initial.SelectedSlot = IDT_PENCIL - IDT_LINE;
    initial.CheckedLineItem = IDM_THIN;
    // Black, white and grey: the built-in palette's entries 0, 15 and 7.
    initial.LeftColor = 0;
    initial.RightColor = 15;
    initial.ScreenColor = 7;
    initial.LeftRGB = 0x000000;
    initial.RightRGB = 0xFFFFFF;
    initial.ScreenRGB = 0x808080;
    return initial;
}

void RefreshNothing() {}

}  // namespace

EditorStateRecord EditorState = InitialEditorState();
HINSTANCE AppInstance;
HWND MainWindow, EditWindow, SampleWindow, ScreenWindow;
HPEN DottedPen;
HFONT LabelFont;
// Starts on a function that does nothing, so a call before any other hook is set is valid.
void (*CursorRefreshHook)() = RefreshNothing;

void ResetEditorState()
{
    EditorStateRecord initial = InitialEditorState();
    // The fresh record holds null brushes; without these copies the assignment would lose the
    // handles in use.
    initial.LeftBrush = EditorState.LeftBrush;
    initial.RightBrush = EditorState.RightBrush;
    initial.ScreenBrush = EditorState.ScreenBrush;
    EditorState = initial;
}

int CurrentLineWidth()
{
    int width = EditorState.LineWidth;
    return width >= 0 && width <= 2 ? width : 0;
}

void Invalidate(HWND window)
{
    // InvalidateRect with a null window would repaint every window on the screen.
    if (window) InvalidateRect(window, nullptr, FALSE);
}

// The text is composed to its full length: a message never cuts the path it shows.
void ReportError(LPCSTR format, ...)
{
    va_list args, count;
    va_start(args, format);
    // Measuring uses up an argument list, so it runs on a copy and args stays unread for the
    // second pass.
    va_copy(count, args);
    int length = std::vsnprintf(nullptr, 0, format, count);
    va_end(count);
    // A failed measurement is negative and gives an empty text.
    std::string text(length > 0 ? (size_t)length : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    MessageBox(MainWindow, text.c_str(), "Morvane", MB_OK | MB_ICONEXCLAMATION);
}
