#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/data/DateTimeParserRFC2822.h"
#include "vanto/data/ISO8601Parser.h"
#include "vanto/data/MemoryIOStream.h"

namespace vanto {
namespace {

// Instants in microseconds since 1900-01-01 00:00:00 UTC, computed once with Python 3.11:
//   (datetime.fromisoformat(text) - datetime(1900, 1, 1, tzinfo=timezone.utc))
//       // timedelta(microseconds=1)
// for the ISO 8601 texts, with email.utils.parsedate_to_datetime for the RFC 2822 ones; a
// result without a zone taken as UTC, fractions of a second dropped.
struct InstantCase {
    const char16_t* text;
    std::int64_t expectedUs;
};

std::string printable(const char16_t* text) {
    return String(text).toStdString();
}

class ISO8601Instant : public testing::TestWithParam<InstantCase> {};

TEST_P(ISO8601Instant, AgreesWithPython) {
    CISO8601Parser parser;
    EXPECT_EQ(parser.parse(String(GetParam().text)).toMicroseconds(), GetParam().expectedUs)
        << printable(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ISO8601Instant,
    testing::Values(InstantCase{u"2013-01-07T10:20:30Z", 3566542830000000},
                    InstantCase{u"20130107T102030Z", 3566542830000000},
                    InstantCase{u"2013-01-07 10:20:30", 3566542830000000},
                    InstantCase{u"2013-01-07T10:20:30+01:30", 3566537430000000},
                    InstantCase{u"2013-01-07T10:20:30-0130", 3566548230000000},
                    InstantCase{u"2013-01-07T10:20:30.123Z", 3566542830000000},
                    InstantCase{u"2013-01-07T00:30:00+02:00", 3566500200000000},
                    InstantCase{u"1999-12-31T23:59:59-05:00", 3155691599000000},
                    InstantCase{u"2012-02-29T12:00:00+14:00", 3539455200000000},
                    InstantCase{u"2013-01-07", 3566505600000000},
                    InstantCase{u"2013-06-30T22:00:00.5-07:00", 3581643600000000},
                    InstantCase{u"1969-07-20T20:17:40Z", 2194805860000000},
                    InstantCase{u"1900-01-01T00:00:00Z", 0},
                    InstantCase{u"2038-01-19T03:14:08Z", 4356472448000000},
                    InstantCase{u"2024-03-31T01:30:00+00:00", 3920837400000000},
                    InstantCase{u"2013-01-07T10:20:30-00:00", 3566542830000000},
                    InstantCase{u"1899-12-31T23:00:00Z", -3600000000},
                    InstantCase{u"2000-03-01T02:00:00+03:00", 3160854000000000}));

class RFC2822Instant : public testing::TestWithParam<InstantCase> {};

TEST_P(RFC2822Instant, AgreesWithPython) {
    CDateTimeParserRFC2822 parser;
    EXPECT_EQ(parser.parse(String(GetParam().text)).toMicroseconds(), GetParam().expectedUs)
        << printable(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RFC2822Instant,
    testing::Values(InstantCase{u"Mon, 07 Jan 2013 10:20:30 +0000", 3566542830000000},
                    InstantCase{u"Mon, 07 Jan 2013 10:20:30 +0100", 3566539230000000},
                    InstantCase{u"Mon, 07 Jan 2013 00:00:00 GMT", 3566505600000000},
                    InstantCase{u"Sun, 06 Jan 2013 23:30:00 -0830", 3566534400000000},
                    InstantCase{u"Tue, 29 Feb 2000 12:00 +0530", 3160794600000000},
                    InstantCase{u"Fri, 31 Dec 1999 23:59:59 -0000", 3155673599000000},
                    InstantCase{u"Thu, 01 Jan 1970 00:00:00 UT", 2208988800000000},
                    InstantCase{u"  Wed, 15 Jul 2026 08:05:09 +1345", 3993042009000000},
                    InstantCase{u"Mon, 07 Jan 2013\r\n 10:20:30 -1200", 3566586030000000},
                    InstantCase{u"Sat, 01 Jan 2000 00:00:00 -0001", 3155673660000000},
                    InstantCase{u"Tue, 19 Jan 2038 03:14:08 +0000", 4356472448000000}));

struct FieldsCase {
    const char16_t* text;
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
    std::int32_t zone;
};

class ISO8601Fields : public testing::TestWithParam<FieldsCase> {};

// Every text is a time on 2013-01-07.
TEST_P(ISO8601Fields, KeepTheWrittenFieldsAndTheZone) {
    const FieldsCase& c = GetParam();
    CISO8601Parser parser;
    const CDateTime value = parser.parse(String(c.text));
    EXPECT_EQ(value.year, 2013);
    EXPECT_EQ(value.month, 1);
    EXPECT_EQ(value.day, 7);
    EXPECT_EQ(value.hour, c.hour);
    EXPECT_EQ(value.minute, c.minute);
    EXPECT_EQ(value.second, c.second);
    EXPECT_EQ(value.zone, c.zone) << printable(c.text);
}

INSTANTIATE_TEST_SUITE_P(Texts, ISO8601Fields,
                         testing::Values(FieldsCase{u"2013-01-07T10:20:30Z", 10, 20, 30, 1440},
                                         FieldsCase{u"20130107T102030Z", 10, 20, 30, 1440},
                                         FieldsCase{u"2013-01-07 10:20:30", 10, 20, 30, 1440},
                                         FieldsCase{u"2013-01-07T10:20:30+01:30", 10, 20, 30, 90},
                                         FieldsCase{u"2013-01-07T10:20:30-0130", 10, 20, 30, -90},
                                         FieldsCase{u"2013-01-07T10:20:30.123Z", 10, 20, 30, 1440},
                                         FieldsCase{u"2013-01-07T10:20:60Z", 10, 20, 60, 1440},
                                         FieldsCase{u"2013-01-07", -1, -1, -1, 1440},
                                         // Any other character after the time: offset 0.
                                         FieldsCase{u"2013-01-07T10:20:30X", 10, 20, 30, 0}));

class RFC2822Fields : public testing::TestWithParam<FieldsCase> {};

TEST_P(RFC2822Fields, KeepTheWrittenFieldsAndTheZone) {
    const FieldsCase& c = GetParam();
    CDateTimeParserRFC2822 parser;
    const CDateTime value = parser.parse(String(c.text));
    EXPECT_EQ(value.year, 2013);
    EXPECT_EQ(value.month, 1);
    EXPECT_EQ(value.day, 7);
    EXPECT_EQ(value.hour, c.hour);
    EXPECT_EQ(value.minute, c.minute);
    EXPECT_EQ(value.second, c.second);
    EXPECT_EQ(value.zone, c.zone) << printable(c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RFC2822Fields,
    testing::Values(FieldsCase{u"Mon, 07 Jan 2013 10:20:30 +0100", 10, 20, 30, 60},
                    FieldsCase{u"Mon, 07 Jan 2013 10:20:30 -0130", 10, 20, 30, -90},
                    FieldsCase{u"Mon, 07 Jan 2013 00:00:00 GMT", 0, 0, 0, 1440},
                    FieldsCase{u"Mon, 07 Jan 2013 10:20 UT", 10, 20, 0, 1440},
                    // The day name is not checked against the date.
                    FieldsCase{u"Fri, 07 Jan 2013 10:20:30 +0000", 10, 20, 30, 0},
                    // A digit where the zone belongs ends the date without a zone.
                    FieldsCase{u"Mon, 07 Jan 2013 10:20:30 2", 10, 20, 30, -1440}));

struct ErrorCase {
    const char16_t* text;
    const char* message;
};

class ISO8601Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ISO8601Errors, RaiseParseErrorsWithThePosition) {
    const ErrorCase& c = GetParam();
    CISO8601Parser parser;
    try {
        parser.parse(String(c.text));
        FAIL() << "parsed " << printable(c.text);
    } catch (const CParseError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), c.message) << printable(c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ISO8601Errors,
    testing::Values(
        ErrorCase{u"1a", "'date-century' must be 2 digits (00-99) at '2'"},
        ErrorCase{u"20x", "'date-decade' must be 1 digits (0-9) at '4'"},
        ErrorCase{u"201x", "'date-year' must be 1 digits (0-9) at '6'"},
        ErrorCase{u"2013/01/07", "'date-fullyear' expected '-' or '' but '/' found at '8'"},
        ErrorCase{u"2013-13-07", "No valid month found (14)"},
        ErrorCase{u"2013-00-07", "No valid month found (14)"},
        ErrorCase{u"2013-01/07", "'datespec-full' expected '-' or '' but '/' found at '14'"},
        ErrorCase{u"2013-01-32", "No valid day found (20)"},
        ErrorCase{u"2013-01", "unexpected end of stream"},
        ErrorCase{u"2013-01-07X10:20:30", "' ' or 'T' expected (20)"},
        ErrorCase{u"2013-01-07T1", "Time hour must be 2 digits at '24'"},
        ErrorCase{u"2013-01-07T25:00:00Z", "Time hour only 00-24 allowed at '26'"},
        ErrorCase{u"2013-01-07T10-20", "'timespec-hour' expected ':' or '' but '-' found at '26'"},
        ErrorCase{u"2013-01-07T10:20", "unexpected end of stream"},
        ErrorCase{u"2013-01-07T10:61:00", "Time minutes only 00-59 allowed at '32'"},
        ErrorCase{u"2013-01-07T10:20:61",
                  "Time seconds only 00-58, 00-59, 00-60 (based on leap-second rules) allowed "
                  "at '38'"},
        ErrorCase{u"2013-01-07T10:20:30+25:00", "Time hour only 00-24 allowed at '44'"},
        ErrorCase{u"2013-01-07T10:20:30+01", "Time minutes must be 2 digits at '44'"},
        ErrorCase{u"2013-01-07T10:20:30+24:00",
                  "Time zone offset only 00:00-23:59 allowed at '50'"}));

class RFC2822Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RFC2822Errors, RaiseTheParserException) {
    const ErrorCase& c = GetParam();
    CDateTimeParserRFC2822 parser;
    try {
        parser.parse(String(c.text));
        FAIL() << "parsed " << printable(c.text);
    } catch (const CDateTimeParserRFC2822Exception& error) {
        EXPECT_EQ(error.getMessage().toStdString(), c.message) << printable(c.text);
        EXPECT_EQ(error.getTitle().toStdString(), "RFC2822 DateTime Parser Exception");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RFC2822Errors,
    testing::Values(ErrorCase{u"7 Jan 2013 10:20:30 GMT", "No valid day name found"},
                    ErrorCase{u"Mo, 07 Jan 2013 10:20:30 GMT", "No valid day name found"},
                    ErrorCase{u"Mon, 7 Jan 2013 10:20:30 GMT", "No valid day found"},
                    ErrorCase{u"Mon, 32 Jan 2013 10:20:30 GMT", "No valid day found"},
                    ErrorCase{u"Mon, 07 jan 2013 10:20:30 GMT", "No valid month name found"},
                    ErrorCase{u"Mon, 07 Jan 0013 10:20:30 GMT", "No valid year found"},
                    ErrorCase{u"Mon, 07 Jan 13 10:20:30 GMT", "No valid year found"},
                    ErrorCase{u"Mon, 07 Jan 2013 24:00:00 GMT", "No valid hour found"},
                    ErrorCase{u"Mon, 07 Jan 2013 10:60:00 GMT", "No valid minute found"},
                    ErrorCase{u"Mon, 07 Jan 2013 10:20:61 GMT", "No valid second found"},
                    ErrorCase{u"Mon, 07 Jan 2013 10:20:30 EST", "No valid zone found"},
                    ErrorCase{u"Mon, 07 Jan 2013 10:20:30 +01", "No valid zone found"},
                    ErrorCase{u"Mon, 07 Jan 2013 10:20:30 +2400", "No valid zone found"}));

TEST(RFC2822Parser, ScanningErrorsComeFromTheParserBase) {
    CDateTimeParserRFC2822 parser;
    try {
        parser.parse(String(u"Mon 07 Jan 2013 10:20:30 GMT"));
        FAIL() << "parsed";
    } catch (const CParseError& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Expected char ',' not found at postion 8 - found ' '");
    }
    EXPECT_THROW(parser.parse(String(u"Mon, 07 Jan 2013 10:20:30")), CParseError);
    EXPECT_THROW(CDateTimeParserRFC2822::monthOfName(String(u"Foo")),
                 CDateTimeParserRFC2822Exception);
    EXPECT_EQ(CDateTimeParserRFC2822::monthOfName(String(u"Dec")), 12);
}

TEST(DateTimeParsers, AReusedParserStartsEachTextAfresh) {
    CISO8601Parser iso;
    EXPECT_EQ(iso.parse(String(u"2013-01-07T10:20:30+01:30")).zone, 90);
    EXPECT_EQ(iso.parse(String(u"2013-01-07")).zone, CDateTime::kZoneUtc);
    EXPECT_EQ(iso.parse(String(u"2013-01-07T10:20:30-0130")).zone, -90);
    EXPECT_EQ(iso.parse(String(u"2013-01-07T10:20:30")).zone, CDateTime::kZoneUtc);
    EXPECT_THROW(iso.parse(String(u"2013-13-01")), CParseError);
    EXPECT_EQ(iso.parse(String(u"2013-01-07T10:20:30Z")).toMicroseconds(), 3566542830000000);

    CDateTimeParserRFC2822 rfc;
    EXPECT_EQ(rfc.parse(String(u"Mon, 07 Jan 2013 10:20:30 +0100")).zone, 60);
    EXPECT_EQ(rfc.parse(String(u"Mon, 07 Jan 2013 10:20:30 GMT")).zone, CDateTime::kZoneUtc);
}

TEST(DateTimeParsers, ReadUTF16TextFromStreams) {
    const std::u16string iso = u"2013-01-07T10:20:30+01:30 and more";
    const std::u16string rfc = u"Mon, 07 Jan 2013 10:20:30 +0100";
    auto streamOf = [](const std::u16string& text) {
        return newObject<CMemoryIOStream>(
            newObject<CMemoryBlock>(static_cast<std::int32_t>(text.size() * 2), text.data()));
    };
    CISO8601Parser isoParser;
    EXPECT_EQ(isoParser.parse(P<IInStream>(streamOf(iso))).toMicroseconds(), 3566537430000000);
    CDateTimeParserRFC2822 rfcParser;
    EXPECT_EQ(rfcParser.parse(P<IInStream>(streamOf(rfc))).toMicroseconds(), 3566539230000000);
}

}  // namespace
}  // namespace vanto
