// The X11 host's clipboard with other programs on a private Xvfb: xclip reads what we offer
// (PNG, BMP, text, the target list) and offers what we fetch, small and by INCR; corrupt,
// huge and unwanted images are refused; a silent owner costs no more than the deadline.
#include "tests/layer/x11_tools.h"

#include <unistd.h>

#include "tests/layer/x11_offer.h"  // last: Xlib's macros (None, True) would break the headers above

namespace {

class X11Clipboard : public X11Fixture {
protected:
    void SetUp() override
    {
        if (!HaveProgram("xclip")) GTEST_SKIP() << "xclip is missing";
        StartOn(24);
    }

    std::string Read(const std::string& target)
    {
        std::string path = TempPath("out");
        EXPECT_TRUE(RunTool({"xclip", "-o", "-selection", "clipboard", "-t", target}, path));
        std::vector<uint8_t> bytes = ReadFile(path);
        unlink(path.c_str());
        return {bytes.begin(), bytes.end()};
    }

    // Has xclip offer the file as target until the test ends; waits until it owns the clipboard.
    void OfferFromXclip(const std::vector<uint8_t>& bytes, const std::string& target)
    {
        std::string path = TempPath("in");
        WriteFile(path, bytes);
        StartBackground({"xclip", "-quiet", "-i", "-selection", "clipboard", "-t", target, path});
        HostEvent e;
        ASSERT_TRUE(WaitFor(HostEventType::ClipboardChanged, &e)) << "xclip never took the clipboard";
        unlink(path.c_str());  // xclip has read it before it owns the clipboard
    }

    // Another program that offers one picture as image/png and another as image/bmp;
    // waits until it owns the clipboard.
    void OfferBoth(const X11Bytes& png, const X11Bytes& bmp)
    {
        background.push_back(StartClipboardOffers(server.display, {{"image/png", png}, {"image/bmp", bmp}}));
        HostEvent e;
        ASSERT_TRUE(WaitFor(HostEventType::ClipboardChanged, &e)) << "the other program never took the clipboard";
    }

    static HostImage Picture(int w, int h)
    {
        HostImage image{w, h, std::vector<HostPixel>((size_t)w * h)};
        for (int i = 0; i < w * h; ++i) image.pixels[i] = (HostPixel)(i * 2654435761u) & 0xffffff;
        return image;
    }
};

TEST_F(X11Clipboard, OurImageGoesOutAsPngAndBmpWithItsTargets)
{
    HostImage image = Picture(7, 5);
    host->OfferImage(image);
    EXPECT_TRUE(host->HasImage());
    std::string targets = Read("TARGETS");
    for (const char* t : {"TARGETS", "TIMESTAMP", "image/png", "image/bmp"})
        EXPECT_NE(targets.find(t), std::string::npos) << t << " missing from " << targets;
    std::string png = Read("image/png"), bmp = Read("image/bmp");
    HostImage fromPng, fromBmp;
    ASSERT_TRUE(DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), 1000, &fromPng));
    ASSERT_TRUE(X11DecodeBmp(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), 1000, &fromBmp));
    EXPECT_EQ(fromPng.pixels, image.pixels);
    EXPECT_EQ(fromBmp.pixels, image.pixels);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
}

TEST_F(X11Clipboard, OurLargeImageGoesOutInChunks)
{
    HostImage image = Picture(400, 300);  // 480 000 bytes of BMP, more than one chunk
    host->OfferImage(image);
    for (const char* target : {"image/png", "image/bmp"}) {
        std::string bytes = Read(target);
        HostImage back;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        ASSERT_TRUE(std::string(target) == "image/png" ? DecodePng(data, bytes.size(), 1 << 20, &back)
                                                       : X11DecodeBmp(data, bytes.size(), 1 << 20, &back))
            << target << ": " << bytes.size() << " bytes came";
        EXPECT_EQ(back.pixels, image.pixels) << target;
    }
}

TEST_F(X11Clipboard, OurOwnImageIsFetchedWithoutAskingTheServer)
{
    HostImage image = Picture(4, 6), back;
    host->OfferImage(image);
    ASSERT_TRUE(host->FetchImage(&back, 100));
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_FALSE(host->FetchImage(&back, 23));  // the bound holds for our own image too
}

TEST_F(X11Clipboard, OurTextGoesOutAsUtf8AndLatin1)
{
    host->OfferText("caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_FALSE(host->HasImage());
    EXPECT_EQ(Read("UTF8_STRING"), "caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(Read("STRING"), "caf\xe9 ?");
}

TEST_F(X11Clipboard, ImagesFromOtherProgramsArrive)
{
    struct Case {
        const char* target;
        int w, h;
    };
    // 1400 × 1000 noise pixels make 5.6 MB of PNG, more than xclip sends at once: it uses INCR.
    for (Case c : {Case{"image/png", 40, 30}, Case{"image/bmp", 33, 3}, Case{"image/x-MS-bmp", 2, 2},
             Case{"image/png", 1400, 1000}}) {
        HostImage image = Picture(c.w, c.h), back;
        X11Bytes bytes;
        ASSERT_TRUE(std::string(c.target) == "image/png" ? EncodePng(image, &bytes) : X11EncodeBmp(image, &bytes));
        OfferFromXclip(bytes, c.target);
        EXPECT_TRUE(host->HasImage()) << c.target;
        ASSERT_TRUE(host->FetchImage(&back, 1 << 22)) << c.target << " " << c.w << "x" << c.h;
        EXPECT_EQ(back.width, c.w);
        EXPECT_EQ(back.pixels, image.pixels) << c.target;
        EXPECT_FALSE(host->FetchImage(&back, c.w * c.h - 1)) << "one pixel over the bound";
    }
}

TEST_F(X11Clipboard, OfferedBothWaysTheBmpIsTakenUnlessItCannotBeRead)
{
    HostImage red{3, 2, std::vector<HostPixel>(6, 0xff0000)}, blue{3, 2, std::vector<HostPixel>(6, 0x0000ff)}, back;
    X11Bytes png, bmp;
    ASSERT_TRUE(EncodePng(red, &png));
    ASSERT_TRUE(X11EncodeBmp(blue, &bmp));
    OfferBoth(png, bmp);
    ASSERT_TRUE(host->FetchImage(&back, 1 << 20));
    EXPECT_EQ(back.pixels, blue.pixels) << "the BMP, which needs no inflating";
    X11Bytes runLength = bmp;
    runLength[14 + 16] = 1;  // BI_RLE8: a kind of BMP not read here
    OfferBoth(png, runLength);
    ASSERT_TRUE(host->FetchImage(&back, 1 << 20));
    EXPECT_EQ(back.pixels, red.pixels) << "the PNG, when the BMP is refused";
}

TEST_F(X11Clipboard, CorruptHugeAndForeignFormatsAreNoBitmap)
{
    HostImage out{1, 1, {42}};
    OfferFromXclip(std::vector<uint8_t>(5000, 0x5a), "image/png");
    EXPECT_FALSE(host->FetchImage(&out, 1 << 20));
    X11Bytes bmp;
    ASSERT_TRUE(X11EncodeBmp(Picture(8, 8), &bmp));
    for (int i = 0; i < 4; ++i) bmp[18 + i] = bmp[22 + i] = (uint8_t)(i == 1 ? 0x75 : 0);  // 29952 × 29952
    OfferFromXclip(bmp, "image/bmp");
    EXPECT_FALSE(host->FetchImage(&out, 1 << 20));
    OfferFromXclip(std::vector<uint8_t>(100, 1), "image/x-unknown");
    EXPECT_FALSE(host->HasImage());
    EXPECT_FALSE(host->FetchImage(&out, 1 << 20));
    EXPECT_EQ(out.pixels, std::vector<HostPixel>{42});
}

TEST_F(X11Clipboard, TextFromOtherPrograms)
{
    OfferFromXclip({'h', 'e', 'l', 'l', 'o'}, "UTF8_STRING");
    std::string text;
    ASSERT_TRUE(host->FetchText(&text, 100));
    EXPECT_EQ(text, "hello");
    EXPECT_FALSE(host->FetchText(&text, 4));
    EXPECT_FALSE(host->HasImage());
}

TEST_F(X11Clipboard, ASilentOwnerCostsOnlyTheDeadline)
{
    std::string probe = std::string(MORVANE_BINARY_DIR) + "/tools/x11probe/x11probe";
    StartBackground({probe, "hold-clipboard"});
    HostEvent e;
    ASSERT_TRUE(WaitFor(HostEventType::ClipboardChanged, &e));
    HostImage out;
    EXPECT_FALSE(host->HasImage());
    EXPECT_FALSE(host->FetchImage(&out, 1 << 20));
    host->OfferImage(Picture(2, 2));  // and the clipboard still works after it
    EXPECT_TRUE(host->HasImage());
}

TEST_F(X11Clipboard, AnotherOwnerReplacesOursAndWeHear)
{
    host->OfferImage(Picture(2, 2));
    for (const HostEvent& e : Drain(100))  // our own offer is no news
        EXPECT_NE(e.type, HostEventType::ClipboardChanged);
    OfferFromXclip({'x'}, "UTF8_STRING");
    EXPECT_FALSE(host->HasImage());
    host->ClearClipboard();
    EXPECT_FALSE(host->HasImage());
}

}  // namespace
