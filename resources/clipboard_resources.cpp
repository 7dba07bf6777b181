// The resources of the selection and of screen capture: the Paste Options dialog and the
// cursor that frames the captured area.
#include "resources/resources.h"

#include "canvas/selection.h"

#include <iterator>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The two lines are placeholders; the dialog procedure writes the real ones.
// clang-format off
const DLGITEMTEMPLATE kStretchClipItems[] = {
    {"button", "Stretch/shrink Clipboard bitmap?", IDC_STRETCH, kChild | BS_CHECKBOX | WS_GROUP | WS_TABSTOP, 19, 29, 124, 12},
    {"button", "Clip Clipboard bitmap?", IDC_CLIP, kChild | BS_CHECKBOX | WS_GROUP | WS_TABSTOP, 19, 44, 124, 12},
    {"button", "OK", IDOK, kChild | BS_PUSHBUTTON | WS_TABSTOP, 27, 64, 40, 12},
    {"button", "Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 99, 64, 40, 12},
    {"static", "The Clipboard bitmap's dimensions (XXxXX) are", IDC_LINE1, kChild | SS_LEFT, 6, 5, 174, 11},
    {"static", "not the same as the destination image!! (XXxXX)", IDC_LINE2, kChild | SS_LEFT, 6, 17, 174, 11},
};
// clang-format on

// clang-format off
const DLGTEMPLATE kStretchClip = {
    WS_POPUP | WS_CAPTION | DS_SETFONT, 68, 33, 181, 86, "Paste Options", "Helv", 8,
    kStretchClipItems, static_cast<int>(std::size(kStretchClipItems)),
};
// clang-format on

// A 32 x 32 square outline that inverts the screen; its hot spot (16, 16) lies on the
// captured area's icon pixel (16, 16), so the outline is the edge of what is captured.
constexpr const char* kBoxRows[] = {
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "x..............................x",
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
};
static_assert(std::size(kBoxRows) == 32 && GridIsValid(kBoxRows, 32, GridAlphabet::Cursor));

const RESOURCEGRID kBox{32, 32, kBoxRows, 16, 16};

const RESOURCEENTRY kClipboardResources[] = {
    {ResourceKind::Dialog, "STRETCH_CLIP", &kStretchClip, 1},
    {ResourceKind::Cursor, "box", &kBox, 1},
};

}  // namespace

void AddClipboardResources(HINSTANCE instance)
{
    AddResources(instance, kClipboardResources, static_cast<int>(std::size(kClipboardResources)));
}
