// The few functions of libm that libpng asks for: where the build links libpng from its
// archive, the link sends them through win/host/libm_on_demand.cpp, which loads libm at the
// first call. They must give libm's results, both when libpng calls them (its fixed-point
// gamma and its sCAL text) and when called straight.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>

namespace {

TEST(HostLibm, FunctionsGiveTheirExactResults)
{
    // volatile: the calls are made at run time, not folded by the compiler.
    volatile double two = 2, nine = 9, half = 0.5, ten = 10, minusOneAndHalf = -1.5;
    volatile double fortyEight = 48, minusThreeAndQuarter = -3.25;
    EXPECT_EQ(std::pow(two, ten), 1024.0);
    EXPECT_EQ(std::pow(nine, half), 3.0);
    EXPECT_EQ(std::floor(minusOneAndHalf), -2.0);
    EXPECT_EQ(std::floor(fortyEight), 48.0);
    int exponent = 0;
    EXPECT_EQ(std::frexp(fortyEight, &exponent), 0.75);
    EXPECT_EQ(exponent, 6);
    double whole = 0;
    EXPECT_EQ(std::modf(minusThreeAndQuarter, &whole), -0.25);
    EXPECT_EQ(whole, -3.0);
}

TEST(HostLibm, LibpngFloatingPointSettingsRoundTrip)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    ASSERT_NE(png, nullptr);
    png_infop info = png_create_info_struct(png);
    ASSERT_NE(info, nullptr);
    png_set_IHDR(png, info, 4, 4, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Stored in fixed point through floor.
    png_set_gAMA(png, info, 0.45455);
    png_fixed_point gamma = 0;
    ASSERT_NE(png_get_gAMA_fixed(png, info, &gamma), 0u);
    EXPECT_EQ(gamma, 45455);
    // Written as text through frexp, modf and floor.
    png_set_sCAL(png, info, PNG_SCALE_METER, 1.5, 2.25);
    int unit = 0;
    png_charp width = nullptr, height = nullptr;
    ASSERT_NE(png_get_sCAL_s(png, info, &unit, &width, &height), 0u);
    EXPECT_EQ(unit, PNG_SCALE_METER);
    EXPECT_STREQ(width, "1.5");
    EXPECT_STREQ(height, "2.25");
    png_destroy_write_struct(&png, &info);
}

}  // namespace
