/*
 * Checks the conversion between shell item ID lists and shellid: URIs, in which each item is a
 * path segment of hex digits. Lists are built from plain payloads by listOf, encoded in both the
 * file and the folder form, and decoded again to the same list. Further tests tell apart the
 * errors for a wrong scheme, a malformed path and bad digits, and make sure that a copied list
 * does not share its items with the original.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/core/URIFormatError.h"
#include "vanto/win32/ItemIDList.h"
#include "vanto/win32/ShellIdURI.h"

namespace vanto::win32 {
namespace {

// A list of the given records' payloads, each record prefixed with its size.
P<CItemIDList> listOf(const std::vector<std::vector<std::uint8_t>>& payloads) {
    P<CItemIDList> list = newEmptyItemIDList();
    for (const auto& payload : payloads) {
        // The two extra bytes hold the record's size, low byte first, and the size counts them as
        // well: the payload 1f 11 becomes 04 00 1f 11. append receives only a pointer, so this
        // prefix is what tells it where the record ends.
        std::vector<std::uint8_t> record(payload.size() + 2);
        record[0] = static_cast<std::uint8_t>((payload.size() + 2) & 0xff);
        record[1] = static_cast<std::uint8_t>((payload.size() + 2) >> 8);
        std::copy(payload.begin(), payload.end(), record.begin() + 2);
        list->append(record.data());
    }
    return list;
}

P<IURI> uriOf(const char* text) {
    P<IURI> uri;
    return newURIFromString(uri, String(text));
}

TEST(ShellIdURITest, EncodesAndDecodesItemIDLists) {
    struct Case {
        std::vector<std::vector<std::uint8_t>> items;
        const char* fileForm;
        const char* folderForm;
    };
    // The folder form differs only by a closing slash, and the empty list, the desktop, has the
    // same text in both forms. A payload byte equal to '/' is written as 2f and so cannot be
    // mistaken for a separator.
    const Case cases[] = {
        {{}, "shellid:/", "shellid:/"},
        {{{0x1f, 0x11}}, "shellid:/1f11", "shellid:/1f11/"},
        {{{0x1f, 0x11}, {0x2f, '/', 0xAB, 0x00}},
         "shellid:/1f11/2f2fab00",
         "shellid:/1f11/2f2fab00/"},
        {{{0x31}, {0xff, 0xfe, 0x0a}, {0x00}}, "shellid:/31/fffe0a/00", "shellid:/31/fffe0a/00/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileForm);
        const P<CItemIDList> list = listOf(c.items);
        EXPECT_EQ(shellIdUriFromItemIDList(*list, false)->toString(), String(c.fileForm));
        EXPECT_EQ(shellIdUriFromItemIDList(*list, true)->toString(), String(c.folderForm));
        // Both forms must decode to the same list: the closing slash does not add an empty item.
        for (const char* text : {c.fileForm, c.folderForm}) {
            const P<CItemIDList> decoded = itemIDListFromShellIdUri(*uriOf(text));
            EXPECT_TRUE(*decoded == *list) << text;
            EXPECT_EQ(decoded->getItemCount(), static_cast<std::int32_t>(c.items.size()));
        }
    }
    EXPECT_TRUE(itemIDListFromShellIdUri(*uriOf("shellid:/"))->isDesktop());
    EXPECT_TRUE(
        itemIDListFromShellIdUri(*uriOf("shellid:/ABCD"))->operator==(*listOf({{0xab, 0xcd}})))
        << "upper-case digits are read as well";
    EXPECT_TRUE(*itemIDListFromShellIdUri(*uriOf("shellid:/abc")) == *listOf({{0xab}}))
        << "a lone last digit is not read";
}

TEST(ShellIdURITest, RejectsOtherSchemesAndMalformedPaths) {
    EXPECT_THROW(itemIDListFromShellIdUri(*uriOf("file:///tmp")), CURITypeNotSupportedError);
    struct Case {
        const char* uri;
        bool formatError;
    };
    // A path without its leading slash, an empty segment in the middle and a segment of one digit,
    // which yields no byte, are format errors. Characters that are not hex digits give a parse
    // error instead, even when an earlier segment was good.
    const Case cases[] = {
        {"shellid:abcd", true}, {"shellid:", true},     {"shellid:/ab//cd", true},
        {"shellid:/a", true},   {"shellid:/zz", false}, {"shellid:/ab/1g", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        if (c.formatError) {
            EXPECT_THROW(itemIDListFromShellIdUri(*uriOf(c.uri)), CURIFormatError);
        } else {
            try {
                itemIDListFromShellIdUri(*uriOf(c.uri));
                ADD_FAILURE() << "no error";
            } catch (const CParseError& error) {
                EXPECT_EQ(error.getMessage(), String("Error parsing hex data."));
            }
        }
    }
    // The table above already covers that this URI throws; here only the message is checked, which
    // must quote the URI in full.
    try {
        itemIDListFromShellIdUri(*uriOf("shellid:abcd"));
    } catch (const CURIFormatError& error) {
        EXPECT_EQ(error.getMessage(), String("The URI ('shellid:abcd') has an invalid format."));
    }
}

TEST(ShellIdURITest, FactoriesMakeIndependentLists) {
    const P<CItemIDList> empty = newEmptyItemIDList();
    EXPECT_TRUE(empty->isDesktop());
    const P<CItemIDList> original = listOf({{1, 2}, {3}});
    const P<CItemIDList> copy = copyItemIDList(*original);
    EXPECT_TRUE(*copy == *original);
    // Shortening the copy must leave the original at two items, which would fail if both used the
    // same storage.
    copy->removeLast();
    EXPECT_EQ(original->getItemCount(), 2);
    EXPECT_EQ(copy->getItemCount(), 1);
}

}  // namespace
}  // namespace vanto::win32
