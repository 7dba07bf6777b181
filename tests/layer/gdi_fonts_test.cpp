// Where realised fonts come from: the known files of fonts-wine and fonts-liberation, and,
// where a known file is missing or does not open, the faces fontconfig finds by family name.
// Each test gives fontconfig a configuration of its own through FONTCONFIG_FILE.
#include "win/gdi/device_context.h"
#include "win/gdi/text_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kWineFonts = "/usr/share/wine/fonts";
const std::string kLiberation = "/usr/share/fonts/truetype/liberation/";

// A temporary folder of fonts, named in a fontconfig configuration of its own (with its own
// cache folder) that FONTCONFIG_FILE points at.
struct FontFolder : ::testing::Test {
    fs::path top, fonts;
    std::string savedConfig;
    bool hadConfig = false;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "morvane-fonts-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        top = pattern;
        fonts = top / "fonts";
        fs::create_directory(fonts);
        if (const char* c = std::getenv("FONTCONFIG_FILE")) {
            hadConfig = true;
            savedConfig = c;
        }
        if (!fs::exists(kWineFonts + "/sserife.fon") || !fs::exists(kLiberation + "LiberationSans-Regular.ttf"))
            GTEST_SKIP() << "fonts-wine or fonts-liberation is not installed";
    }
    void TearDown() override
    {
        if (hadConfig)
            setenv("FONTCONFIG_FILE", savedConfig.c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
        GdiSetFontPaths(kWineFonts, kLiberation + "LiberationSans-Regular.ttf");
        std::error_code ignored;
        fs::remove_all(top, ignored);
    }
    // Points fontconfig at the folder (or at no folder at all), and the known paths at the
    // given places.
    void Configure(bool withFolder, const std::string& bitmapDir, const std::string& fallback)
    {
        fs::path conf = top / "fonts.conf";
        std::ofstream out(conf);
        out << "<?xml version=\"1.0\"?>\n<fontconfig>\n";
        if (withFolder) out << "  <dir>" << fonts.string() << "</dir>\n";
        out << "  <cachedir>" << (top / "cache").string() << "</cachedir>\n</fontconfig>\n";
        out.close();
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        GdiSetFontPaths(bitmapDir, fallback);
    }
    void Put(const std::string& from, const std::string& as) { fs::copy_file(from, fonts / as); }
};

// The file and face that a font request is realised from.
struct Realised {
    std::string file, face;
    int height = 0;
};

Realised Realise(const char* face, int height)
{
    Realised r;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font =
        CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, face);
    HGDIOBJ old = SelectObject(dc, font);
    if (GdiFontFace* f = DcFontFace(DcFromHandle(dc))) {
        r.file = f->file;
        r.face = f->face;
        r.height = f->tm.tmHeight;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return r;
}

TEST_F(FontFolder, BitmapFacesAreFoundByFamilyNameWhateverTheirFilesAreCalled)
{
    // The Western set beside its Eastern European and large-resolution siblings, all of the
    // family "MS Sans Serif"; the known folder holds nothing.
    Put(kWineFonts + "/sserifee.fon", "a-eastern.fon");
    Put(kWineFonts + "/sseriff.fon", "b-large.fon");
    Put(kWineFonts + "/sserife.fon", "c-western.fon");
    Put(kWineFonts + "/vgasys.fon", "screen.fon");
    Configure(true, (top / "nowhere").string(), (top / "nowhere.ttf").string());
    for (const char* name : {"MS Sans Serif", "Helv", "ms sans serif"}) {
        Realised r = Realise(name, 13);
        EXPECT_EQ(r.file, (fonts / "c-western.fon").string()) << name;
        EXPECT_EQ(r.face, "MS Sans Serif") << name;
        EXPECT_EQ(r.height, 13) << name;
    }
    EXPECT_EQ(Realise("System", 0).file, (fonts / "screen.fon").string());
}

TEST_F(FontFolder, TheKnownFilesServeFirstAndFontconfigIsNotReadForThem)
{
    Put(kWineFonts + "/sserife.fon", "western.fon");
    Put(kLiberation + "LiberationSans-Regular.ttf", "sans.ttf");
    Configure(true, kWineFonts, kLiberation + "LiberationSans-Regular.ttf");
    EXPECT_EQ(Realise("MS Sans Serif", 13).file, kWineFonts + "/sserife.fon");
    EXPECT_EQ(Realise("System", 0).file, kWineFonts + "/vgasys.fon");
    EXPECT_FALSE(GdiFontconfigRead()) << "the first picture's text costs no configuration reading";
    Configure(true, (top / "nowhere").string(), kLiberation + "LiberationSans-Regular.ttf");
    EXPECT_EQ(Realise("Small Fonts", 0).file, kLiberation + "LiberationSans-Regular.ttf");
    EXPECT_TRUE(GdiFontconfigRead()) << "a missing bitmap font is asked of fontconfig";
}

TEST_F(FontFolder, WhenFontconfigFindsNothingThatFitsTheKnownFallbackServes)
{
    struct Case {
        const char* what;
        bool folder;
        const char* put;  // a file placed in fontconfig's folder, or none
    } cases[] = {
        {"a configuration with no font folder", false, nullptr},
        {"a folder without the family", true, nullptr},
        {"the family in another character set only", true, "sserifee.fon"},
    };
    for (const Case& c : cases) {
        if (c.put) Put(kWineFonts + "/" + c.put, c.put);
        Configure(c.folder, (top / "nowhere").string(), kLiberation + "LiberationSans-Regular.ttf");
        Realised fallback = Realise("MS Sans Serif", 13);
        EXPECT_EQ(fallback.file, kLiberation + "LiberationSans-Regular.ttf") << c.what;
        EXPECT_EQ(fallback.face, "Liberation Sans") << c.what;
        Configure(c.folder, (top / "nowhere").string(), (top / "nowhere.ttf").string());
        // Without the fallback either, whatever fontconfig has serves: here the Eastern set.
        EXPECT_EQ(Realise("MS Sans Serif", 13).file, c.put ? (fonts / c.put).string() : "") << c.what;
    }
}

TEST_F(FontFolder, WithoutTheBitmapFontsAndLiberationTextIsDrawnInTheFaceFontconfigOffers)
{
    // Liberation Serif is neither the bitmap fonts nor the Liberation Sans they fall back on.
    Put(kLiberation + "LiberationSerif-Regular.ttf", "other.ttf");
    Configure(true, (top / "nowhere").string(), (top / "nowhere.ttf").string());
    ::testing::internal::CaptureStderr();
    Realised label = Realise("MS Sans Serif", 13), system = Realise("System", 0);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(label.file, (fonts / "other.ttf").string());
    EXPECT_EQ(label.face, "Liberation Serif");
    EXPECT_EQ(system.file, label.file);
    EXPECT_NE(said.find("fonts-wine"), std::string::npos) << said;
    EXPECT_NE(said.find("fonts-liberation"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line, once: " << said;
    EXPECT_EQ(said.back(), '\n');

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(60, 20, 1, 24, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all = {0, 0, 60, 20};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HFONT font = CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH, "MS Sans Serif");
    HGDIOBJ oldFont = SelectObject(dc, font);
    TextOut(dc, 0, 0, "Screen", 6);
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) ink += GetPixel(dc, x, y) == 0;
    EXPECT_GT(ink, 10) << "the label is drawn";
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);

    // Nothing at all to draw with: the line says so too.
    Configure(false, (top / "nowhere").string(), (top / "nowhere.ttf").string());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Realise("MS Sans Serif", 13).file, "");
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot be drawn"), std::string::npos) << said;
    EXPECT_NE(said.find("fonts-wine"), std::string::npos) << said;
}

TEST_F(FontFolder, TheFallbackFaceIsFoundByFamilyNameToo)
{
    Put(kLiberation + "LiberationSans-Bold.ttf", "sans-bold.ttf");
    Put(kLiberation + "LiberationSans-Regular.ttf", "sans-upright.ttf");
    Configure(true, (top / "nowhere").string(), (top / "nowhere.ttf").string());
    Realised r = Realise("MS Sans Serif", -11);
    EXPECT_EQ(r.file, (fonts / "sans-upright.ttf").string()) << "the upright face of normal weight";
    EXPECT_EQ(r.face, "Liberation Sans");
}

TEST_F(FontFolder, FilesThatDoNotOpenGiveWayToTheNextPlace)
{
    // A known folder whose files are spoilt: fontconfig's copies serve.
    fs::path known = top / "known";
    fs::create_directory(known);
    std::ofstream(known / "sserife.fon") << "not a font";
    std::ofstream(known / "sans.ttf") << "not a font";
    Put(kWineFonts + "/sserife.fon", "western.fon");
    Put(kLiberation + "LiberationSans-Regular.ttf", "sans.ttf");
    Configure(true, known.string(), (known / "sans.ttf").string());
    EXPECT_EQ(Realise("MS Sans Serif", 13).file, (fonts / "western.fon").string());
    EXPECT_EQ(Realise("Courier", 13).file, (fonts / "sans.ttf").string()) << "no Courier anywhere";
    // Fontconfig's copies spoilt after it has cached them: it still names them, and the known
    // fallback serves.
    std::ofstream(fonts / "western.fon", std::ios::trunc) << "not a font";
    std::ofstream(fonts / "sans.ttf", std::ios::trunc) << "not a font";
    Configure(true, known.string(), kLiberation + "LiberationSans-Regular.ttf");
    ASSERT_FALSE(GdiFontconfigFiles("MS Sans Serif", "Windows FNT").empty()) << "fontconfig still names the file";
    EXPECT_EQ(Realise("MS Sans Serif", 13).file, kLiberation + "LiberationSans-Regular.ttf");
}

}  // namespace
