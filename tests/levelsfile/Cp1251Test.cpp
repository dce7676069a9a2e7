// Names between Windows-1251 and UTF-8: the known bytes, every byte value, and which names the file can hold.
#include "levelsfile/LevelsFile.h"

#include <gtest/gtest.h>

namespace brinova {
namespace {

TEST(Cp1251, KnownNameRoundTrips)
{
    // Each character takes one byte, so the sixteen-character name gives sixteen bytes with spaces
    // kept as 0x20.
    const std::string bytes = "\xC8\xE2\xE0\xED\x20\xCF\xE5\xF2\xF0\xEE\xE2\x20\xB8\xA8\x20\xB9";
    EXPECT_EQ(EncodeCp1251("Иван Петров ёЁ №"), bytes);
    EXPECT_EQ(DecodeCp1251(bytes), "Иван Петров ёЁ №");
}

TEST(Cp1251, EveryByteDecodesAndAllButTheUndefinedOneComeBack)
{
    // All 256 values are tried singly; a failing one is reported by its number through the
    // streamed value.
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const std::string text = DecodeCp1251(byte);
        // 0x98 decodes to the replacement character, which encoding refuses, so this byte alone
        // cannot round-trip.
        if (value == 0x98) {
            EXPECT_EQ(text, "\uFFFD");
            EXPECT_THROW(EncodeCp1251(text), std::invalid_argument);
        } else {
            EXPECT_EQ(EncodeCp1251(text), byte) << value;
        }
    }
    // Each 0x98 becomes its own replacement character, and the bytes around it pass through.
    EXPECT_EQ(DecodeCp1251("a\x98\x98z"), "a\uFFFD\uFFFDz");
}

TEST(Cp1251, EncodingRefusesWhatTheCodePageLacks)
{
    // Emoji, CJK and Greek lack a code-page byte; "a\xFF" is broken UTF-8, and "\xC2\x98" is the
    // C1 control that 0x98 does not decode to.
    for (const std::string text : {"\xF0\x9F\x98\x80", "日本", "a\xFF", "\xC2\x98", "Ω"})
        EXPECT_THROW(EncodeCp1251(text), std::invalid_argument) << text;
}

struct NameCase {
    std::string label;
    std::string text;
    bool storable;
    std::string reasonHolds;  // a part of the reason the check gives
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class StorableNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(StorableNames, AreJudgedWithAReason)
{
    // The reason starts non-empty so the test proves CanStoreName clears it for a storable name.
    std::string reason = "stale";
    EXPECT_EQ(CanStoreName(GetParam().text, &reason), GetParam().storable);
    if (GetParam().storable)
        EXPECT_EQ(reason, "");
    else
        EXPECT_NE(reason.find(GetParam().reasonHolds), std::string::npos) << reason;
    // The overload without a reason pointer must reach the same verdict.
    EXPECT_EQ(CanStoreName(GetParam().text), GetParam().storable);
}

// The limit is twelve characters, however many UTF-8 bytes they take. A refused name's reason
// quotes the offending character or gives its code: in Тринадцать!13 it quotes 3, the thirteenth
// character, and a tab gives code 9.
INSTANTIATE_TEST_SUITE_P(
    Names, StorableNames,
    ::testing::Values(NameCase{"Empty", "", true, ""}, NameCase{"Latin", "Latin name", true, ""},
                      NameCase{"TwelveCyrillic", "ЖжЖжЖжЖжЖжЖж", true, ""},
                      NameCase{"TwelveMixed", "Двенадцать12", true, ""}, NameCase{"EuroAndSigns", "€ № ёЁ", true, ""},
                      NameCase{"Thirteen", "Тринадцать!13", false, "«3»"},
                      NameCase{"ThirteenCyrillic", "ЖжЖжЖжЖжЖжЖжЖ", false, "12"},
                      NameCase{"Emoji", "ok\xF0\x9F\x98\x80", false, "«\xF0\x9F\x98\x80»"},
                      NameCase{"Tab", "a\tb", false, "код 9"}, NameCase{"Delete", "a\x7F", false, "код 127"},
                      NameCase{"Cr", "\r", false, "код 13"}, NameCase{"CtrlZ", "\x1A", false, "код 26"},
                      NameCase{"Greek", "Ω", false, "«Ω»"}, NameCase{"BrokenUtf8", "a\xFF", false, "байты"},
                      NameCase{"C1Control", "\xC2\x98", false, "«\xC2\x98»"}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace brinova
