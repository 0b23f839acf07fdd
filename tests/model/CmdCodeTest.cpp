/*
 * Checks CmdCode against a fixed table of item numbers and codes, then turns the codes of items 0
 * to 191 back into numbers.
 */
#include "core/poll/CmdCode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace korvel {
namespace {

TEST(CmdCode, KnownItems)
{
    const struct {
        int item;
        const char* code;
    } cases[] = {
        {0, "0000"}, {1, "0001"}, {10, "000A"}, {26, "001A"}, {68, "0044"}, {127, "007F"},
        {128, "0080"}, {133, "0085"}, {161, "00A1"}, {162, "00A2"}, {191, "00BF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CmdCode(c.item), c.code) << "item " << c.item;
}

TEST(CmdCode, EveryWireItemIsFourUpperCaseDigitsOfItsNumber)
{
    for (int item = 0; item < 192; ++item) {
        const std::string code = CmdCode(item);
        // ASSERT ends the test here on a wrong length, so std::stoi never meets an empty text, on
        // which it throws.
        ASSERT_EQ(code.size(), 4u);
        for (char c : code)
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << code;
        EXPECT_EQ(std::stoi(code, nullptr, 16), item);
    }
}

} // namespace
} // namespace korvel
