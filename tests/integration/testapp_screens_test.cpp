// The test program's main window, menu, dialog, message box and help viewer as the screen
// shows them, compared pixel for pixel with the reference pictures in tests/testapp/reference.
// Run with MORVANE_UPDATE_REFERENCES=1 to write the pictures again after a deliberate change.
#include "tests/testapp/testapp.h"
#include "tests/support/ui_harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const std::string kReference = std::string(MORVANE_SOURCE_DIR) + "/tests/testapp/reference/";

HostImage Crop(const HostImage& screen, RECT r) {
    r.left = std::max(0, static_cast<int>(r.left));
    r.top = std::max(0, static_cast<int>(r.top));
    r.right = std::min(screen.width, static_cast<int>(r.right));
    r.bottom = std::min(screen.height, static_cast<int>(r.bottom));
    HostImage out{static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top), {}};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.pixels.push_back(screen.pixels[static_cast<size_t>(y) * screen.width + x]);
    return out;
}

RECT WindowRect(HWND window) {
    RECT r{};
    if (window) GetWindowRect(window, &r);
    return r;
}

// Compares (or, when asked, writes) one picture; a failure says how many pixels differ.
void Check(const std::string& name, const HostImage& shot) {
    std::string path = kReference + name + ".png";
    if (std::getenv("MORVANE_UPDATE_REFERENCES")) {
        ASSERT_TRUE(WritePng(path, shot)) << path;
        return;
    }
    HostImage reference;
    ASSERT_TRUE(ReadPng(path, &reference)) << "no reference picture " << path;
    ASSERT_EQ(reference.width, shot.width) << name;
    ASSERT_EQ(reference.height, shot.height) << name;
    int differ = 0;
    for (size_t i = 0; i < shot.pixels.size(); ++i) differ += (shot.pixels[i] & 0xFFFFFF) != (reference.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differ, 0) << name << ": " << differ << " of " << shot.pixels.size()
                         << " pixels differ (what was seen is in the build folder; after a deliberate change of\n"
                            "the look, run this test with MORVANE_UPDATE_REFERENCES=1 to write the references again)";
    if (differ) WritePng(std::string(MORVANE_BINARY_DIR) + "/" + name + ".seen.png", shot);
}

// The dialog lists the current directory: a folder made for the test, always the same.
struct Screens : UiFixture {
    std::filesystem::path folder;
    void SetUp() override {
        UiFixture::SetUp();
        folder = std::filesystem::temp_directory_path() / ("morvane_screens_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Icons");
        for (const char* name : {"one.ico", "two.ico", "notes.txt"}) std::ofstream(folder / name) << "x";
        ASSERT_TRUE(KernelMapDrive('C', folder.string()));
        ASSERT_TRUE(KernelSetCurrentDrive('C'));
        ASSERT_TRUE(KernelSetCurrentDirectory("C:\\"));
    }
    void TearDown() override {
        KernelSetCurrentDrive('Z');
        KernelUnmapDrive('C');
        std::filesystem::remove_all(folder);
        UiFixture::TearDown();
    }
    void Run() { TestAppMain(reinterpret_cast<HINSTANCE>(uintptr_t{1}), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL); }
};

TEST_F(Screens, MainWindowMenuDialogMessageBoxAndHelp) {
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
TEST_F(Screens, MessageBoxesWithTheirIcons) {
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
