// The file dialog's extension rules: the default extension a pattern gives, and the default
// extension a name without a dot gets.
#include "files/files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AdoptExtension, OnlyAnExtensionWithoutWildcardsBecomesTheDefault)
{
    struct Case {
        const char* spec;
        const char* after;
    };
    // clang-format off
    const Case cases[] = {
        {"*.bmp", ".bmp"}, {"face.ico", ".ico"}, {"*.tar.gz", ".tar.gz"}, {"a*.b.c", ".b.c"},
        {"*.*", ".was"}, {"*.ic?", ".was"}, {"*.i*", ".was"}, {"*", ".was"}, {"face", ".was"},
        {"*.", "."}, {"", ".was"},
    };
    // clang-format on
    for (const Case& c : cases) {
        char ext[MAX_PATH_CHARS] = ".was";
        AdoptExtension(ext, c.spec);
        EXPECT_STREQ(ext, c.after) << c.spec;
    }
}

TEST(AppendDefaultExt, ANameWithoutAnyDotGetsTheDefault)
{
    struct Case {
        const char* text;
        const char* after;
    };
    // clang-format off
    const Case cases[] = {
        {"face", "face.ico"}, {"face.bmp", "face.bmp"}, {"icons.old\\face", "icons.old\\face"},
        {"Z:\\icons\\face", "Z:\\icons\\face.ico"}, {".", "."}, {"", ".ico"},
    };
    // clang-format on
    for (const Case& c : cases) {
        char text[MAX_PATH_CHARS];
        lstrcpy(text, c.text);
        EXPECT_TRUE(AppendDefaultExt(text, ".ico")) << c.text;
        EXPECT_STREQ(text, c.after) << c.text;
    }
}

TEST(AppendDefaultExt, AResultThatWouldNotFitLeavesTheTextAsItWas)
{
    std::string fits(MAX_PATH_CHARS - 5, 'n'), over(MAX_PATH_CHARS - 4, 'n');
    char text[MAX_PATH_CHARS];
    lstrcpy(text, fits.c_str());
    EXPECT_TRUE(AppendDefaultExt(text, ".ico"));
    EXPECT_EQ(std::string(text), fits + ".ico");
    lstrcpy(text, over.c_str());
    EXPECT_FALSE(AppendDefaultExt(text, ".ico"));
    EXPECT_EQ(std::string(text), over);
}

}  // namespace
