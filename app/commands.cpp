// The command dispatcher: one procedure per command of the menu bar, the accelerators and
// the command buttons, found by its row in a table; and the line-width choice.
#include "app/frame.h"

#include "app/placement.h"
#include "canvas/canvas.h"
#include "files/files.h"
#include "image/image.h"
#include "palette/palette.h"
#include "palette/tools.h"
#include "records/ids.h"
#include "records/marquee.h"
#include "records/state.h"

#include <iterator>

namespace {

void About(HWND main) { DialogBox(AppInstance, "orv_about", main, APPABOUT); }
void Exit(HWND main) { PostMessage(main, WM_CLOSE, 0, 0); }
void Undo(HWND) { UndoEdit(); }
void Clear(HWND)
{
    SaveUndo();
    if (ClearImage()) ReapplyColors();
}
void Restore(HWND)
{
    if (RestoreImage()) ReapplyColors();
}
// A whole-image change hides a shown selection first: its pixels move with the image.
void FlipHorz(HWND)
{
    HideSelection();
    SaveUndo();
    FlipHorizontal();
}
void FlipVert(HWND)
{
    HideSelection();
    SaveUndo();
    FlipVertical();
}
void Rotate(HWND)
{
    HideSelection();
    SaveUndo();
    RotateLeft();
}
void New(HWND) { FileNew(); }
void Open(HWND main) { FileOpen(main); }
void Save(HWND main) { FileSave(main); }
void SaveAs(HWND main) { FileSaveAs(main); }
void Capture(HWND) { BeginCapture(); }
void Cut(HWND)
{
    if (!SelectionExists()) return;
    SaveUndo();
    CopySelection(1);
}
void Copy(HWND)
{
    if (SelectionExists()) CopySelection(2);
}
void Paste(HWND main)
{
    if (!SelectionExists()) return;
    SaveUndo();
    PasteClipboard(main);
}
void HelpIndex(HWND main) { WinHelp(main, HelpPath, HELP_INDEX, 0); }
void HelpHelp(HWND main) { WinHelp(main, nullptr, HELP_HELPONHELP, 0); }

struct CommandRow {
    int id;
    void (*run)(HWND main);
    bool silentWhileCapturing;  // while a capture runs, only a beep
};

// clang-format off
const CommandRow kCommands[] = {
    {IDM_ABOUT, About, false},       {IDM_EXIT, Exit, false},         {IDM_UNDO, Undo, true},
    {IDM_CLEAR, Clear, true},        {IDM_RESTORE, Restore, true},    {IDM_FLIPHORZ, FlipHorz, true},
    {IDM_FLIPVERT, FlipVert, true},  {IDM_ROTATE, Rotate, true},      {IDM_NEW, New, true},
    {IDM_OPEN, Open, true},          {IDM_SAVE, Save, false},         {IDM_SAVEAS, SaveAs, false},
    {IDM_CAPTURE, Capture, true},    {IDM_CUT, Cut, false},           {IDM_COPY, Copy, false},
    {IDM_PASTE, Paste, false},       {IDM_HELPINDEX, HelpIndex, false}, {IDM_HELPHELP, HelpHelp, false},
};
// clang-format on

// The line-width items: the check mark, then the line-width button's face.
void ChooseLineWidth(int id)
{
    SetLineWidth(id, IDM_THIN - id);
    Invalidate(ToolTable[IDT_LINESZ - IDT_LINE].window);
}

}  // namespace

void DispatchCommand(HWND mainWindow, int command)
{
    if (command >= IDM_THICK && command <= IDM_THIN) return ChooseLineWidth(command);
    for (const CommandRow& row : kCommands) {
        if (row.id != command) continue;
        if (row.silentWhileCapturing && EditorState.CaptureMode == 1) return MessageBeep(0);
        return row.run(mainWindow);
    }
    // Anything else, the buttons' own click notifications among them, does nothing.
}

void SetLineWidth(int commandId, int width)
{
    HMENU menu = GetMenu(MainWindow);
    CheckMenuItem(menu, (UINT)EditorState.CheckedLineItem, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, (UINT)commandId, MF_BYCOMMAND | MF_CHECKED);
    EditorState.CheckedLineItem = (SHORT)commandId;
    EditorState.LineWidth = (SHORT)width;
}
