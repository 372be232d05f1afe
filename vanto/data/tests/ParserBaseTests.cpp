#include <gtest/gtest.h>

#include <string>

#include "vanto/core/Exception.h"
#include "vanto/data/ParserBase.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/StringInStream.h"

namespace vanto {
namespace {

// A parser over the UTF-16 units of the text.
P<CParserBase> parserOver(const char16_t* text) {
    const P<CParserBase> parser = newObject<CParserBase>();
    parser->setInput(newObject<CPeekableInStream>(newObject<CStringInStream>(text)));
    return parser;
}

// The message of the parse error that the call raises.
template <class Call>
std::string parseErrorOf(Call call) {
    try {
        call();
    } catch (const CParseError& error) {
        EXPECT_EQ(error.getTitle().toStdString(), "Parse error");
        return error.getMessage().toStdString();
    }
    ADD_FAILURE() << "no parse error";
    return {};
}

TEST(ParserBase, PeekLooksWithoutConsuming) {
    const P<CParserBase> parser = parserOver(u"ab");
    EXPECT_TRUE(parser->hasMoreChars());
    EXPECT_EQ(parser->peekChar(), u'a');
    EXPECT_EQ(parser->peekChar(), u'a');
    EXPECT_EQ(parser->expectChar(u'a'), u'a');
    EXPECT_EQ(parser->peekChar(), u'b');
    parser->skipChars(1);
    EXPECT_FALSE(parser->hasMoreChars());
    EXPECT_EQ(parseErrorOf([&] { parser->peekChar(); }), "unexpected end of stream");
    EXPECT_EQ(parseErrorOf([&] { parser->expectChar(u'a'); }), "unexspected end of stream");
}

TEST(ParserBase, ExpectCharNamesWhatItFoundAndWhere) {
    const P<CParserBase> parser = parserOver(u"x{y");
    parser->expectChar(u'x');
    EXPECT_EQ(parseErrorOf([&] { parser->expectChar(u'['); }),
              "Expected char '[' not found at postion 4 - found '{'");
    // The wrong unit has been consumed.
    EXPECT_EQ(parser->peekChar(), u'y');
}

TEST(ParserBase, ExpectCharIgnoreCaseAcceptsEitherCase) {
    const P<CParserBase> parser = parserOver(u"NuLl");
    EXPECT_EQ(parser->expectCharIgnoreCase(u'n'), u'N');
    EXPECT_EQ(parser->expectCharIgnoreCase(u'U'), u'u');
    EXPECT_EQ(parser->expectCharIgnoreCase(u'l'), u'L');
    EXPECT_EQ(parseErrorOf([&] { parser->expectCharIgnoreCase(u'x'); }),
              "Expected char 'x' not found at postion 8 - found 'l'");
}

TEST(ParserBase, SkipsWhiteSpaceAndRaisesAtTheEnd) {
    const P<CParserBase> parser = parserOver(u" \t\r\nx");
    parser->skipIgnoredChars();
    EXPECT_EQ(parser->peekChar(), u'x');
    parser->skipIgnoredChars();  // nothing to skip
    EXPECT_EQ(parser->peekChar(), u'x');

    EXPECT_EQ(parseErrorOf([] { parserOver(u"   ")->skipIgnoredChars(); }),
              "end of stream found while advancing ignored chars");
    EXPECT_EQ(parseErrorOf([] { parserOver(u"")->skipIgnoredChars(); }),
              "end of stream found while advancing ignored chars");
}

TEST(ParserBase, ClassifiesDigits) {
    const P<CParserBase> parser = parserOver(u"07a");
    EXPECT_TRUE(parser->isDigit());
    EXPECT_TRUE(parser->isZeroDigit());
    EXPECT_FALSE(parser->isNonZeroDigit());
    parser->skipChars(1);
    EXPECT_TRUE(parser->isNonZeroDigit());
    EXPECT_FALSE(parser->isZeroDigit());
    parser->skipChars(1);
    EXPECT_FALSE(parser->isDigit());
    parser->skipChars(1);
    EXPECT_FALSE(parser->isDigit());
    EXPECT_FALSE(parser->isZeroDigit());
    EXPECT_FALSE(parser->isNonZeroDigit());

    EXPECT_EQ(CParserBase::digitValue(u'0', true), 0);
    EXPECT_EQ(CParserBase::digitValue(u'9', true), 9);
    EXPECT_EQ(CParserBase::digitValue(u'a', false), -1);
    EXPECT_EQ(parseErrorOf([] { CParserBase::digitValue(u'/', true); }), "not a number value");
}

TEST(ParserBase, ALoneLastByteIsAUnitOfItsOwn) {
    const P<CParserBase> parser = newObject<CParserBase>();
    parser->setInput(newObject<CPeekableInStream>(newObject<CStringInStream>("a")));
    EXPECT_EQ(parser->peekChar(), u'a');
    EXPECT_THROW(parser->expectChar(u'a'), CEndOfStreamError);
}

}  // namespace
}  // namespace vanto
