// One case mapping for every caseless match: menu mnemonics, resource names, list boxes and
// lstrcmpi agree on each Windows-1252 letter pair, the ones outside Latin-1 included.
#include "win/kernel/kernel.h"
#include "win/user/ui_internal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Pair {
    char upper, lower;
};

const Pair kPairs[] = {{'A', 'a'}, {'Z', 'z'}, {'\xC9', '\xE9'}, {'\xDE', '\xFE'}, {'\x8A', '\x9A'}, {'\x8C', '\x9C'},
    {'\x8E', '\x9E'}, {'\x9F', '\xFF'}};

TEST(CaseMapping, EveryMatchAgreesOnEachPair)
{
    for (const Pair& p : kPairs) {
        std::string upper = std::string("x") + p.upper, lower = std::string("X") + p.lower;
        EXPECT_EQ(Cp1252Upper(p.lower), p.upper) << std::hex << (int)(uint8_t)p.lower;
        EXPECT_EQ(Cp1252Lower(p.upper), p.lower) << std::hex << (int)(uint8_t)p.upper;
        EXPECT_EQ(ParsePrefix(std::string("&") + p.lower).mnemonic, p.upper) << std::hex << (int)(uint8_t)p.lower;
        EXPECT_TRUE(SameResourceName(upper.c_str(), lower.c_str())) << upper;
        EXPECT_EQ(lstrcmpi(upper.c_str(), lower.c_str()), 0) << upper;
        EXPECT_EQ(ListCompare(upper, lower), 0) << upper;
        ListModel list;
        ListAdd(list, "other");
        ListAdd(list, upper);
        EXPECT_EQ(ListFind(list, -1, lower, true), 1) << upper;
    }
}

// Characters without a pair keep their case everywhere: × ÷ ß and the other signs.
TEST(CaseMapping, SignsHaveNoOtherCase)
{
    for (char c : {'\xD7', '\xF7', '\xDF', '\x80', '1', '@', '['}) {
        EXPECT_EQ(Cp1252Upper(c), c) << std::hex << (int)(uint8_t)c;
        EXPECT_EQ(Cp1252Lower(c), c) << std::hex << (int)(uint8_t)c;
    }
    EXPECT_FALSE(SameResourceName("a\xD7", "a\xF7"));
    EXPECT_NE(ListCompare("\xD7", "\xF7"), 0);
}

}  // namespace
