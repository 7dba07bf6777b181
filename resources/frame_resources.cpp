// The frame's resources: the menu bar OrvMenu, the accelerators OrvAccel, the About box
// orv_about and the program icon OrvIcon.
#include "records/ids.h"
#include "resources/resources.h"

#include <iterator>

namespace {

// The menu as the program starts: items whose events have not happened yet are gray, and
// Thin Line carries the line-width check mark. The Options texts keep their trailing blanks.
const MENUTEMPLATEITEM kMenu[] = {
    {MF_POPUP, 0, "&File"},
    {0, IDM_NEW, "&New"},
    {0, IDM_OPEN, "&Open ..."},
    {0, IDM_SAVE, "&Save"},
    {0, IDM_SAVEAS, "Save &As ..."},
    {MF_SEPARATOR, 0, nullptr},
    {0, IDM_EXIT, "&Exit"},
    {MF_END, 0, nullptr},
    {MF_POPUP, 0, "&Edit"},
    {MF_GRAYED, IDM_UNDO, "&Undo\tAlt+BkSp"},
    {MF_SEPARATOR, 0, nullptr},
    {0, IDM_CAPTURE, "C&apture"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, IDM_CUT, "C&ut\tShift+Del"},
    {MF_GRAYED, IDM_COPY, "&Copy\tCtrl+Ins"},
    {MF_GRAYED, IDM_PASTE, "&Paste\tShift+Ins"},
    {MF_END, 0, nullptr},
    {MF_POPUP, 0, "&Image"},
    {0, IDM_FLIPHORZ, "Flip &Horz"},
    {0, IDM_FLIPVERT, "Flip &Vert"},
    {0, IDM_ROTATE, "Rotate &Left"},
    {MF_SEPARATOR, 0, nullptr},
    {0, IDM_CLEAR, "&Clear\tDel"},
    {MF_GRAYED, IDM_RESTORE, "&Restore\tCtrl+R"},
    {MF_END, 0, nullptr},
    {MF_POPUP, 0, "&Options"},
    {MF_CHECKED, IDM_THIN, "Thin Line   "},
    {0, IDM_MEDIUM, "Medium Line "},
    {0, IDM_THICK, "Thick Line  "},
    {MF_END, 0, nullptr},
    {MF_POPUP, 0, "&Help"},
    {0, IDM_HELPINDEX, "&Index"},
    {MF_SEPARATOR, 0, nullptr},
    {0, IDM_HELPHELP, "&Using Help"},
    {MF_SEPARATOR, 0, nullptr},
    {0, IDM_ABOUT, "&About Morvane..."},
    {MF_END, 0, nullptr},
};

// Every entry on a virtual key; a grayed item silences its key.
const ACCEL kAccel[] = {
    {FVIRTKEY | FSHIFT, VK_DELETE, IDM_CUT}, {FVIRTKEY | FCONTROL, VK_INSERT, IDM_COPY},
    {FVIRTKEY | FSHIFT, VK_INSERT, IDM_PASTE}, {FVIRTKEY, VK_DELETE, IDM_CLEAR}, {FVIRTKEY | FALT, VK_BACK, IDM_UNDO},
    {FVIRTKEY | FCONTROL, 0x52, IDM_RESTORE},  // R
};

// The About box, in the system font: its version line and the two lines under it are set
// when it opens.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const DLGITEMTEMPLATE kAboutItems[] = {
    {"static", "Morvane", IDC_ABOUT_NAME, kChild | SS_CENTER, 52, 6, 48, 8},
    {"static", "OrvIcon", -1, kChild | SS_ICON, 16, 8, 16, 16},
    {"static", "Version 1.0", IDC_ABOUT_VERSION, kChild | SS_CENTER, 52, 14, 48, 8},
    {"button", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 42, 112, 28, 12},
    {"static", "", IDC_ABOUT_LINE1, kChild | SS_CENTER, 14, 32, 84, 8},
    {"static", "", IDC_ABOUT_LINE2, kChild | SS_CENTER, 14, 40, 84, 8},
};
// clang-format off
const DLGTEMPLATE kAbout = {
    WS_POPUP | WS_CAPTION, 47, 30, 113, 131, "About Morvane", nullptr, 0,
    kAboutItems, static_cast<int>(std::size(kAboutItems)),
};
// clang-format on

// The program icon: a sheet of grid paper with painted cells, and a pencil across it.
constexpr const char* kIconRows[] = {
    "..........................00dd..",
    ".........................00dddd.",
    "........................00ddddd0",
    ".00000000000000000000000077ddd00",
    ".0ccc7fff7fff7fff7fff700bb77d00.",
    ".0ccc7fff7fff7fff7fff00bbb3700..",
    ".0ccc7fff7fff7fff7ff00bbb3300...",
    ".07777777777777777700bbb3300....",
    ".0fff799979997fff700bbb3300.....",
    ".0fff799979997fff00bbb33008.....",
    ".0fff799979997ff00bbb330008.....",
    ".0777777777777700bbb3300708.....",
    ".099979997999700bbb33009908.....",
    ".09997999799970bbb330099908.....",
    ".0999799979990fbb3300799908.....",
    ".0777777777770ff33007777708.....",
    ".0fff79997990ff7700997fff08.....",
    ".0fff79997990f70079997fff08.....",
    ".0fff79997990009979997fff08.....",
    ".07777777770777777777777708.....",
    ".0fff7fff799979997fff7fff08.....",
    ".0fff7fff799979997fff7fff08.....",
    ".0fff7fff799979997fff7fff08.....",
    ".07777777777777777777777708.....",
    ".0eee7fff7fff7fff7fff7aaa08.....",
    ".0eee7fff7fff7fff7fff7aaa08.....",
    ".0eee7fff7fff7fff7fff7aaa08.....",
    ".07777777777777777777777708.....",
    ".0fff7fff7fff7fff7fff7fff08.....",
    ".00000000000000000000000008.....",
    "..8888888888888888888888888.....",
    "................................",
};
static_assert(GridIsValid(kIconRows, 32, GridAlphabet::Icon));
const RESOURCEGRID kIcon{32, 32, kIconRows, 0, 0};

const RESOURCEENTRY kResources[] = {
    {ResourceKind::Menu, "OrvMenu", kMenu, static_cast<int>(std::size(kMenu))},
    {ResourceKind::Accelerators, "OrvAccel", kAccel, static_cast<int>(std::size(kAccel))},
    {ResourceKind::Dialog, "orv_about", &kAbout, 1},
    {ResourceKind::Icon, "OrvIcon", &kIcon, 1},
};

}  // namespace

void AddFrameResources(HINSTANCE instance)
{
    AddResources(instance, kResources, static_cast<int>(std::size(kResources)));
}
