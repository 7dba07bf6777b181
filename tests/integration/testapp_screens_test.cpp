// The test program's main window, menu, dialog, message box and help viewer as the screen
// shows them, compared pixel for pixel with the reference pictures in tests/testapp/reference.
// Run with MORVANE_UPDATE_REFERENCES=1 to write the pictures again after a deliberate change.
#include "tests/testapp/testapp.h"
#include "tests/support/reference_picture.h"
#include "tests/support/ui_harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const std::string kReference = std::string(MORVANE_SOURCE_DIR) + "/tests/testapp/reference/";

// The part of the rectangle that lies on the screen.
HostImage Crop(const HostImage& screen, RECT r)
{
    int left = std::max(0, static_cast<int>(r.left)), top = std::max(0, static_cast<int>(r.top));
    int right = std::min(screen.width, static_cast<int>(r.right));
    int bottom = std::min(screen.height, static_cast<int>(r.bottom));
    return CropScreen(screen, left, top, right - left, bottom - top);
}

RECT WindowRect(HWND window)
{
    RECT r{};
    if (window) GetWindowRect(window, &r);
    return r;
}

void Check(const std::string& name, const HostImage& shot)
{
    MatchesReferencePicture(
        kReference + name + ".png", shot, std::string(MORVANE_BINARY_DIR) + "/" + name + ".seen.png");
}

// The dialog lists the current directory: a folder made for the test, always the same.
struct Screens : UiFixture {
    std::filesystem::path folder;
    void SetUp() override
    {
        UiFixture::SetUp();
        folder = std::filesystem::temp_directory_path() / ("morvane_screens_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Icons");
        for (const char* name : {"one.ico", "two.ico", "notes.txt"}) std::ofstream(folder / name) << "x";
        ASSERT_TRUE(KernelMapDrive('C', folder.string()));
        ASSERT_TRUE(KernelSetCurrentDrive('C'));
        ASSERT_TRUE(KernelSetCurrentDirectory("C:\\"));
    }
    void TearDown() override
    {
        KernelSetCurrentDrive('Z');
        KernelUnmapDrive('C');
        std::filesystem::remove_all(folder);
        UiFixture::TearDown();
    }
    void Run()
    {
        TestAppMain(reinterpret_cast<HINSTANCE>(uintptr_t{1}), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    }
};

TEST_F(Screens, MainWindowMenuDialogMessageBoxAndHelp)
{
    Then([] {
        Check("main", Crop(HeadlessScreenshot(), WindowRect(TestApp.main)));
        PushChord(HostAlt, 'E', 'e');
        PushKey(VK_DOWN);
    });
    Then([] {
        const MenuTracking* t = CurrentMenuTracking();
        ASSERT_NE(t, nullptr);
        RECT r = WindowRect(TestApp.main), popup = WindowRect(t->popupWindow);
        UnionRect(&r, &r, &popup);
        Check("menu_edit", Crop(HeadlessScreenshot(), r));
        PushKey(VK_ESCAPE, 27);
        PushKey(VK_ESCAPE, 27);
        PushChord(HostControl, 'D');
    });
    Then([] {
        Check("dialog", Crop(HeadlessScreenshot(), WindowRect(TopModalWindow())));
        PushKey(VK_ESCAPE, 27);
        PushChord(HostControl, 'M');
    });
    Then([] {
        Check("message_box", Crop(HeadlessScreenshot(), WindowRect(TopModalWindow())));
        PushKey(VK_ESCAPE, 27);
        PushChord(HostAlt, 'F', 'f');
        PushText("u");  // Using help
    });
    Then([] {
        Check("help", Crop(HeadlessScreenshot(), WindowRect(HelpViewerWindow())));
        PostMessage(TestApp.main, WM_CLOSE, 0, 0);
    });
    Run();
    EXPECT_TRUE(Steps().empty());
}

}  // namespace

namespace {

// The icons and the word wrap of message boxes as the program shows them.
TEST_F(Screens, MessageBoxesWithTheirIcons)
{
    struct Case {
        const char* name;
        const char* text;
        UINT style;
    } cases[] = {
        {"box_stop", "Overwrite existing file ?", MB_OKCANCEL | MB_ICONSTOP},
        {"box_exclamation",
            "An important Morvane file is missing. The file \"MORVANIK.HLP\" should be located in the same directory "
            "as Morvane. Copy it there again from the program's disk.",
            MB_OK | MB_ICONEXCLAMATION},
        {"box_information", "Version 1.5", MB_OK | MB_ICONINFORMATION},
        {"box_plain", "No filename specified.", MB_OK},
    };
    for (const Case& c : cases) {
        Then([&] {
            Check(c.name, Crop(HeadlessScreenshot(), WindowRect(TopModalWindow())));
            PushKey(VK_RETURN, '\r');
        });
        EXPECT_EQ(MessageBox(nullptr, c.text, c.style & MB_ICONMASK ? "Morvane" : nullptr, c.style), IDOK) << c.name;
    }
}

}  // namespace
