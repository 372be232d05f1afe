/*
 * Pins down how URIs are parsed, built from parts, escaped, resolved, made relative, queried,
 * copied and turned into native paths. Tables of cases run through loops that compare strings:
 * partOf reads a getter by name and renders its result, expectParts checks the parts a case lists,
 * and expectPresenceMatches ties the presence tests to the getters. Many parts have two forms, an
 * escaped one in which ASCII escapes stay and a decoded one. Absent parts are null and differ from
 * empty ones. Calls that change a URI in place are compared with a fresh parse or a known text, so
 * that a part left out of date shows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/FolderEntryURIs.h"
#include "vanto/core/URI.h"

namespace vanto {
namespace {

// A text as UTF-8, or "<null>" for the null text.
std::string shown(const String& text) {
    return text.isNull() ? "<null>" : text.toStdString();
}

// Booleans become text so that they fit the same name and value tables as the string getters.
std::string flag(bool value) {
    return value ? "true" : "false";
}

String utf8(const char* text) {
    return text ? String::fromUTF8Bytes(text) : String(null);
}

// Every observable part of a URI by name.
std::string partOf(const IURI& uri, const std::string& name) {
    // Built on the first call and shared by later ones. A missing port shows as "-1" under "port",
    // since getPort returns a number, but as the null text under "portText".
    static const std::map<std::string, std::function<std::string(const IURI&)>> parts = {
        {"scheme", [](const IURI& u) { return shown(u.getScheme()); }},
        {"escapedSSP", [](const IURI& u) { return shown(u.getEscapedSchemeSpecificPart()); }},
        {"ssp", [](const IURI& u) { return shown(u.getSchemeSpecificPart()); }},
        {"escapedAuthority", [](const IURI& u) { return shown(u.getEscapedAuthority()); }},
        {"authority", [](const IURI& u) { return shown(u.getAuthority()); }},
        {"escapedUserInfo", [](const IURI& u) { return shown(u.getEscapedUserInfo()); }},
        {"userInfo", [](const IURI& u) { return shown(u.getUserInfo()); }},
        {"host", [](const IURI& u) { return shown(u.getHost()); }},
        {"portText", [](const IURI& u) { return shown(u.getPortText()); }},
        {"port", [](const IURI& u) { return std::to_string(u.getPort()); }},
        {"escapedPath", [](const IURI& u) { return shown(u.getEscapedPath()); }},
        {"path", [](const IURI& u) { return shown(u.getPath()); }},
        {"escapedFileName", [](const IURI& u) { return shown(u.getEscapedFileName()); }},
        {"fileName", [](const IURI& u) { return shown(u.getFileName()); }},
        {"escapedName", [](const IURI& u) { return shown(u.getEscapedName()); }},
        {"name", [](const IURI& u) { return shown(u.getName()); }},
        {"escapedExtension", [](const IURI& u) { return shown(u.getEscapedExtension()); }},
        {"extension", [](const IURI& u) { return shown(u.getExtension()); }},
        {"escapedFolder", [](const IURI& u) { return shown(u.getEscapedFolder()); }},
        {"folder", [](const IURI& u) { return shown(u.getFolder()); }},
        {"escapedQuery", [](const IURI& u) { return shown(u.getEscapedQuery()); }},
        {"query", [](const IURI& u) { return shown(u.getQuery()); }},
        {"escapedFragment", [](const IURI& u) { return shown(u.getEscapedFragment()); }},
        {"fragment", [](const IURI& u) { return shown(u.getFragment()); }},
        {"text", [](const IURI& u) { return shown(u.toString()); }},
        {"ascii", [](const IURI& u) { return shown(u.toASCIIString()); }},
        {"relative", [](const IURI& u) { return flag(u.isRelative()); }},
        {"hierarchical", [](const IURI& u) { return flag(u.isHierarchical()); }},
        {"isFolder", [](const IURI& u) { return flag(u.isFolder()); }},
        {"isEmpty", [](const IURI& u) { return flag(u.isEmpty()); }},
        {"absolutePath", [](const IURI& u) { return flag(u.isAbsolutePath()); }},
        {"absoluteFolder", [](const IURI& u) { return flag(u.isAbsoluteFolder()); }},
    };
    const auto found = parts.find(name);
    if (found == parts.end()) {
        // A misspelled name in a table records a failure here, so it can't slip through even where
        // the expected value equals the empty string returned below.
        ADD_FAILURE() << "no part " << name;
        return "";
    }
    return found->second(uri);
}

// The names of every part that partOf knows.
const char* const kEveryPart[] = {
    "scheme",
    "escapedSSP",
    "ssp",
    "escapedAuthority",
    "authority",
    "escapedUserInfo",
    "userInfo",
    "host",
    "portText",
    "port",
    "escapedPath",
    "path",
    "escapedFileName",
    "fileName",
    "escapedName",
    "name",
    "escapedExtension",
    "extension",
    "escapedFolder",
    "folder",
    "escapedQuery",
    "query",
    "escapedFragment",
    "fragment",
    "text",
    "ascii",
    "relative",
    "hierarchical",
    "isFolder",
    "isEmpty",
    "absolutePath",
    "absoluteFolder",
};

// Expected parts: a name and the UTF-8 text (nullptr: absent).
using Expected = std::vector<std::pair<const char*, const char*>>;

void expectParts(const IURI& uri, const Expected& expected) {
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(partOf(uri, name), value ? value : "<null>") << "part " << name;
    }
}

// Presence tests agree with the getters.
void expectPresenceMatches(const IURI& u) {
    EXPECT_EQ(u.hasScheme(), !u.getScheme().isNull());
    EXPECT_EQ(u.hasAuthority(), !u.getAuthority().isNull());
    EXPECT_EQ(u.hasUserInfo(), !u.getUserInfo().isNull());
    EXPECT_EQ(u.hasHost(), !u.getHost().isNull());
    // The port is compared through its text because getPort has no null; it answers -1 when there
    // is no port.
    EXPECT_EQ(u.hasPort(), !u.getPortText().isNull());
    EXPECT_EQ(u.hasPath(), !u.getPath().isNull());
    EXPECT_EQ(u.hasFileName(), !u.getFileName().isNull());
    EXPECT_EQ(u.hasName(), !u.getName().isNull());
    EXPECT_EQ(u.hasExtension(), !u.getExtension().isNull());
    EXPECT_EQ(u.hasFolder(), !u.getFolder().isNull());
    EXPECT_EQ(u.hasQuery(), !u.getQuery().isNull());
    EXPECT_EQ(u.hasFragment(), !u.getFragment().isNull());
}

struct ParseCase {
    const char* text;
    Expected parts;
};

// In the escaped parts ASCII escapes stay while non-ASCII ones are decoded; the decoded parts go
// further, and the path is normalised after decoding. In "s:/%C3%28" the byte 28 can't continue a
// UTF-8 sequence, so C3 alone reads as Latin-1 U+00C3: the escaped path keeps "%28", the decoded
// one ends in "(". "s:/%2F%2E%2E/x" decodes to "//../x", where ".." removes the empty segment and
// leaves "/x".
const ParseCase kParseCases[] = {
    {"s://u@h:81/a/b.txt?x=1#top",
     {{"scheme", "s"},
      {"escapedSSP", "//u@h:81/a/b.txt?x=1#top"},
      {"authority", "u@h:81"},
      {"userInfo", "u"},
      {"host", "h"},
      {"portText", "81"},
      {"port", "81"},
      {"path", "/a/b.txt"},
      {"folder", "/a/"},
      {"fileName", "b.txt"},
      {"name", "b.txt"},
      {"extension", ".txt"},
      {"query", "x=1"},
      {"fragment", "top"},
      {"text", "s://u@h:81/a/b.txt?x=1#top"},
      {"relative", "false"},
      {"hierarchical", "true"},
      {"isFolder", "false"},
      {"absolutePath", "true"}}},
    {"file:///x",
     {{"scheme", "file"},
      {"authority", ""},
      {"escapedAuthority", ""},
      {"host", ""},
      {"userInfo", nullptr},
      {"portText", nullptr},
      {"port", "-1"},
      {"path", "/x"},
      {"text", "file:///x"}}},
    {"file:///a/b/",
     {{"isFolder", "true"},
      {"fileName", nullptr},
      {"name", "b"},
      {"folder", "/a/"},
      {"extension", nullptr}}},
    {"file:///a%20b/%C3%A9.txt",
     {{"escapedPath", "/a%20b/\xC3\xA9.txt"},
      {"path", "/a b/\xC3\xA9.txt"},
      {"escapedFolder", "/a%20b/"},
      {"folder", "/a b/"},
      {"fileName", "\xC3\xA9.txt"},
      {"text", "file:///a%20b/\xC3\xA9.txt"},
      {"ascii", "file:///a%20b/%C3%A9.txt"}}},
    // Opaque: the whole scheme-specific part is the path.
    {"m:a.b?x",
     {{"scheme", "m"},
      {"hierarchical", "false"},
      {"path", "a.b?x"},
      {"escapedSSP", "a.b?x"},
      {"query", nullptr},
      {"authority", nullptr},
      {"text", "m:a.b?x"}}},
    {"mailto:a@b.org#x",
     {{"hierarchical", "false"},
      {"path", "a@b.org#x"},
      {"fragment", nullptr},
      {"userInfo", nullptr},
      {"host", nullptr}}},
    // An empty port text is no port: user info, host and port text go, the authority stays.
    {"s://u@h:/p",
     {{"escapedAuthority", "u@h:"},
      {"authority", "u@h:"},
      {"userInfo", nullptr},
      {"host", nullptr},
      {"portText", nullptr},
      {"port", "-1"},
      {"path", "/p"},
      {"text", "s://u@h:/p"}}},
    {"s://[::1]/p", {{"host", "[::1]"}, {"portText", nullptr}, {"port", "-1"}}},
    {"s://[::1]:81/p", {{"host", "[::1]"}, {"portText", "81"}, {"port", "81"}}},
    {"s://h:2147483647/", {{"host", "h"}, {"port", "2147483647"}}},
    // Ports that do not fit are no ports; they never wrap.
    {"s://u@h:4294967297/p",
     {{"escapedAuthority", "u@h:4294967297"},
      {"userInfo", nullptr},
      {"host", nullptr},
      {"portText", nullptr},
      {"port", "-1"}}},
    {"s://h:99999999999999999999/", {{"host", nullptr}, {"port", "-1"}}},
    {"s://h:-1/", {{"host", nullptr}, {"port", "-1"}}},
    {"s://h:8x/", {{"host", nullptr}, {"port", "-1"}}},
    {"s://us%3Aer@h",
     {{"escapedUserInfo", "us%3Aer"},
      {"userInfo", "us:er"},
      {"host", "h"},
      {"path", nullptr},
      {"text", "s://us%3Aer@h"}}},
    {"s://h?q#f", {{"host", "h"}, {"path", nullptr}, {"query", "q"}, {"fragment", "f"}}},
    {"s://h#f?g", {{"path", nullptr}, {"query", nullptr}, {"fragment", "f?g"}}},
    {"s:/p?a?b#c#d", {{"path", "/p"}, {"query", "a?b"}, {"fragment", "c#d"}}},
    // The decoded path is normalised; the escaped path and the text keep the segments.
    {"file:///a/b/../c.txt",
     {{"path", "/a/c.txt"},
      {"escapedPath", "/a/b/../c.txt"},
      {"folder", "/a/b/../"},
      {"fileName", "c.txt"},
      {"text", "file:///a/b/../c.txt"}}},
    {"s:/a/./b/.", {{"path", "/a/b/"}, {"escapedPath", "/a/./b/."}, {"isFolder", "true"}}},
    // Text before the first ":" is a scheme, whatever it holds.
    {"C:\\x", {{"scheme", "C"}, {"hierarchical", "false"}, {"path", "\\x"}}},
    {"C:/x", {{"scheme", "C"}, {"hierarchical", "true"}, {"path", "/x"}}},
    {":x", {{"scheme", ""}, {"path", "x"}, {"relative", "false"}}},
    // Relative references.
    {"a/b",
     {{"scheme", nullptr},
      {"relative", "true"},
      {"path", "a/b"},
      {"folder", "a/"},
      {"escapedSSP", "a/b"},
      {"absolutePath", "false"},
      {"absoluteFolder", "false"}}},
    {"a/b:c", {{"scheme", nullptr}, {"path", "a/b:c"}}},
    {"?x", {{"relative", "true"}, {"path", nullptr}, {"query", "x"}}},
    {"#f", {{"path", nullptr}, {"query", nullptr}, {"fragment", "f"}}},
    {"//h/p", {{"relative", "true"}, {"host", "h"}, {"path", "/p"}, {"text", "//h/p"}}},
    {"",
     {{"relative", "true"},
      {"path", nullptr},
      {"escapedSSP", ""},
      {"isEmpty", "true"},
      {"text", ""}}},
    {"b.tar.gz", {{"fileName", "b.tar.gz"}, {"extension", ".gz"}, {"folder", nullptr}}},
    {"s:/", {{"folder", "/"}, {"name", nullptr}, {"fileName", nullptr}, {"isFolder", "true"}}},
    {"s:/a/", {{"folder", "/"}, {"name", "a"}}},
    {"a/", {{"folder", nullptr}, {"name", nullptr}, {"isFolder", "true"}}},
    // Escapes: only non-ASCII ones are decoded in the escaped parts.
    {"s:/%2541", {{"escapedPath", "/%2541"}, {"path", "/%41"}}},
    {"s:/%E9", {{"escapedPath", "/\xC3\xA9"}, {"path", "/\xC3\xA9"}, {"ascii", "s:/%C3%A9"}}},
    {"s:/%zz%", {{"escapedPath", "/%zz%"}, {"path", "/%zz%"}}},
    {"s:/a+b", {{"path", "/a+b"}}},
    {"s:/%F0%9F%98%80", {{"path", "/\xF0\x9F\x98\x80"}, {"ascii", "s:/%F0%9F%98%80"}}},
    {"s:/%C3%28", {{"escapedPath", "/\xC3\x83%28"}, {"path", "/\xC3\x83("}}},
    {"s:/%2F%2E%2E/x", {{"escapedPath", "/%2F%2E%2E/x"}, {"path", "/x"}}},
};

TEST(URIParse, SplitsTheParts) {
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.text);
        const CURI uri(utf8(c.text));
        expectParts(uri, c.parts);
        expectPresenceMatches(uri);
        // Parsing the text form again gives the same URI.
        const CURI again(uri.toString());
        for (const char* part : {"text", "path", "query", "fragment", "host", "port"}) {
            EXPECT_EQ(partOf(again, part), partOf(uri, part)) << "reparsed " << part;
        }
    }
}

// A URI made without a text and one parsed from "" both count as empty, but they differ in the
// escaped scheme-specific part: null for the first, "" for the second, as the "" case of
// kParseCases shows.
TEST(URIParse, EmptyURIs) {
    const CURI empty;
    expectParts(empty, {{"isEmpty", "true"},
                        {"relative", "true"},
                        {"hierarchical", "true"},
                        {"port", "-1"},
                        {"escapedSSP", nullptr},
                        {"path", nullptr},
                        {"text", ""}});
    EXPECT_TRUE(CURI(String("")).isEmpty());
    // A fragment alone or a scheme alone is enough to make a URI non-empty.
    EXPECT_FALSE(CURI(String("#f")).isEmpty());
    EXPECT_FALSE(CURI(String("s:")).isEmpty());
}

TEST(URIParse, SchemeAndExtensionTestsIgnoreCase) {
    const CURI xml(String("FILE:///d/s.xml"));
    // The whole scheme has to match: "fil" is a prefix of it and "files" is longer, and neither
    // counts.
    EXPECT_TRUE(xml.isScheme(String("file")));
    EXPECT_FALSE(xml.isScheme(String("fil")));
    EXPECT_FALSE(xml.isScheme(String("files")));
    EXPECT_FALSE(xml.isScheme(utf8("fi\xC3\xA9")));
    // An extension includes its dot, so ".XML" matches and "xml" does not.
    EXPECT_TRUE(xml.isExtension(String(".XML")));
    EXPECT_FALSE(xml.isExtension(String("")));
    EXPECT_FALSE(xml.isExtension(String("xml")));
    const CURI plain(String("d/s"));
    // The two tests treat "" differently: a URI without a scheme does not match the empty scheme,
    // but one without an extension does match the empty extension.
    EXPECT_FALSE(plain.isScheme(String("")));
    EXPECT_TRUE(plain.isExtension(String("")));
    EXPECT_FALSE(plain.isExtension(String(".txt")));
    EXPECT_TRUE(CURI(utf8("s:/\xC3\x89.\xC3\x89T")).isExtension(utf8(".\xC3\xA9t")));
    // A character outside ASCII that folds onto an ASCII letter: the Kelvin sign is a "k".
    EXPECT_TRUE(CURI(utf8("s:/a.\xE2\x84\xAA")).isExtension(String(".K")));
    // A decoded NUL is part of the extension, not its end.
    EXPECT_FALSE(CURI(String("s:/a.b%00c")).isExtension(String(".b")));
    // The length 4 is passed because a NUL-terminated read of the literal would stop after ".B".
    EXPECT_TRUE(CURI(String("s:/a.b%00c")).isExtension(String(u".B\0c", 4)));

    // "d/s" has no scheme, so isFileScheme refuses it while isLocalFileURI accepts it.
    EXPECT_TRUE(isFileScheme(xml));
    EXPECT_FALSE(isFileScheme(plain));
    EXPECT_TRUE(isLocalFileURI(xml));
    EXPECT_TRUE(isLocalFileURI(plain));
    EXPECT_FALSE(isLocalFileURI(CURI(String("ftp://h/x"))));
}

// Letters, digits and the marks "-_.!~*'()" pass without being listed; other ASCII characters have
// to be in the allowed text. With "?" missing from it, "a b/c?d#e" gives "a%20b/c%3Fd%23e"; with
// "?" listed, the "?" stays. Characters beyond ASCII are kept as they are. "%" becomes "%25",
// without which unescape would misread a text that already holds something like "%41".
TEST(URIEscaping, EscapesComponents) {
    const struct {
        const char* text;
        const char* allowed;  // nullptr: escapeAll
        const char* escaped;
    } cases[] = {
        {"a b/c?d#e", ";:,/@&=+$", "a%20b/c%3Fd%23e"},
        {"a b/c?d#e", ";:,/?@&=+$", "a%20b/c?d%23e"},
        {"u:p@h", ";:,&=+$", "u:p%40h"},
        {"a/b", nullptr, "a%2Fb"},
        {"-_.!~*'()", nullptr, "-_.!~*'()"},
        {"100%", nullptr, "100%25"},
        {"\x01\x7F", nullptr, "%01%7F"},
        {"\xC3\xA9\xF0\x9F\x98\x80", nullptr, "\xC3\xA9\xF0\x9F\x98\x80"},
        {"[x]", nullptr, "%5Bx%5D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const String escaped = c.allowed ? CURI::escape(utf8(c.text), String(c.allowed))
                                         : CURI::escapeAll(utf8(c.text));
        EXPECT_EQ(shown(escaped), c.escaped);
        EXPECT_EQ(shown(CURI::unescape(escaped)), c.text);
    }
    EXPECT_TRUE(CURI::escapeAll(String(null)).isNull());
}

// Decoding is a single pass: "%2541" gives "%41", not "A". Bytes that form no UTF-8 sequence are
// read one by one, so "%E6%97", two bytes of a three-byte character, gives U+00E6 and U+0097.
// "%C1%81" carries the bits 00001 and 000001, which make 65, the letter "A"; as that is below 128,
// unescapeNonASCII leaves the escapes standing.
TEST(URIEscaping, DecodesEscapes) {
    const struct {
        const char* text;
        const char* decoded;
        const char* decodedNonASCII;
    } cases[] = {
        {"%E9", "\xC3\xA9", "\xC3\xA9"},  // a lone byte reads as Latin-1
        {"%C3%A9", "\xC3\xA9", "\xC3\xA9"},
        {"%c3%a9", "\xC3\xA9", "\xC3\xA9"},
        {"%zz", "%zz", "%zz"},
        {"%", "%", "%"},
        {"a%4", "a%4", "a%4"},
        {"%2541", "%41", "%2541"},
        {"%41%C3%A9", "A\xC3\xA9", "%41\xC3\xA9"},
        {"a+b", "a+b", "a+b"},
        {"%F0%9F%98%80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"%E6%97%A5%E6%9C%AC", "\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
        // Incomplete or broken sequences: the lead byte alone reads as Latin-1.
        {"%C3%A", "\xC3\x83%A", "\xC3\x83%A"},
        {"%C3%41",
         "\xC3\x83"
         "A",
         "\xC3\x83%41"},
        {"%E6%97", "\xC3\xA6\xC2\x97", "\xC3\xA6\xC2\x97"},
        {"%A9", "\xC2\xA9", "\xC2\xA9"},
        // An encoded surrogate is not a character.
        {"%ED%A0%80", "\xC3\xAD\xC2\xA0\xC2\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
        // An over-long form of an ASCII character decodes below 128 and stays escaped
        // when only non-ASCII escapes are decoded.
        {"%C1%81", "A", "%C1%81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shown(CURI::unescape(utf8(c.text))), c.decoded);
        EXPECT_EQ(shown(CURI::unescapeNonASCII(utf8(c.text))), c.decodedNonASCII);
    }
    EXPECT_TRUE(CURI::unescape(String(null)).isNull());
}

TEST(URIEscaping, WritesNonASCIIAsUTF8Escapes) {
    const struct {
        std::uint32_t codePoint;
        const char* escaped;
    } codePoints[] = {
        {'a', "a"},
        {' ', " "},
        {0x80, "%C2%80"},
        {0xE9, "%C3%A9"},
        {0x65E5, "%E6%97%A5"},
        {0x1F600, "%F0%9F%98%80"},
    };
    // ASCII code points come back unescaped, even the space. 0xE9 is above 0x7F and takes two
    // UTF-8 bytes: its top bits 00011 go into C3 and its low six bits 101001 into A9.
    for (const auto& c : codePoints) {
        EXPECT_EQ(shown(CURI::escapeCodePoint(c.codePoint)), c.escaped) << c.codePoint;
    }
    // A "%" in the text is left alone, so the output can hold a bare "%" right before an escape.
    EXPECT_EQ(shown(CURI::escapeNonASCII(utf8("a \xC3\xA9%\xF0\x9F\x98\x80"))),
              "a %C3%A9%%F0%9F%98%80");
}

// File names with characters beyond ASCII survive every way through text and back.
TEST(URIEscaping, NonASCIINamesRoundTrip) {
    // Two of the literals are split because a hex escape takes as many hex digits as follow it:
    // "\x9F" directly before "e.txt" would swallow the "e".
    const char* names[] = {
        "Gr\xC3\xBC\xC3\x9F"
        "e.txt",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E/\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB.mp3",
        "\xF0\x9F\x98\x80 emoji.png",
        "\xCE\xA9mega #1?.doc",
        "100% \xC3\xA7"
        "a & co.txt",
        "\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0;v=2.flac",
        "a+b=c,d$e@f.txt",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const String path = utf8((std::string("/dir/") + name).c_str());
        const CURI built(String("file"), path, String(""), String(null), String(null), String(null),
                         String(null));
        EXPECT_EQ(shown(built.getPath()), shown(path));

        const String ascii = built.toASCIIString();
        for (const char c : ascii.toStdString()) {
            // char may be signed, and then a byte such as 0xC3 would be negative and pass the
            // comparison without the cast.
            EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "ASCII form " << ascii;
        }
        // The forms spell non-ASCII characters differently, as escapes or as the characters
        // themselves, but a parse of any of the three must lead to the same path and the same
        // ASCII form.
        for (const String& text : {ascii, built.toString(), built.toUTF8String()}) {
            const CURI parsed(text);
            EXPECT_EQ(shown(parsed.getPath()), shown(path)) << "from " << text;
            EXPECT_EQ(shown(parsed.toASCIIString()), shown(ascii));
        }
        EXPECT_EQ(shown(CURI::unescape(CURI::escapeAll(utf8(name)))), name);
        // escapeNonASCII leaves "%" alone, so this way back works for these names because the "%"
        // in them stands before a space. A name holding "%41" would come back with "A" in its
        // place; escapeAll has no such limit, since it writes "%" as "%25".
        EXPECT_EQ(shown(CURI::unescape(CURI::escapeNonASCII(utf8(name)))), name);
    }
}

TEST(URIEscaping, UTF8FormIsUTF8) {
    const CURI uri(utf8("s:/\xC3\xA9"));
    // U+00E9 is kept as two raw bytes, not as an escape. The tag check tells this text from a
    // UTF-16 one with the same characters, which toStdString alone would not.
    const String text = uri.toUTF8String();
    EXPECT_TRUE(text->hasEncoding(kTagUTF8));
    EXPECT_EQ(text.toStdString(), "s:/\xC3\xA9");
}

// Decoded parts in the order of the constructor's arguments, with nullptr for an absent one; name
// just labels the case in a failure message.
struct BuildCase {
    const char* name;
    const char* scheme;
    const char* path;
    const char* host;
    const char* portText;
    const char* userInfo;
    const char* query;
    const char* fragment;
    Expected parts;
};

// Building escapes what would otherwise end a part: in the user info "a b:c@d" the "@" becomes
// "%40" while ":" stays, and "#" becomes "%23" in path and fragment. Unlike parsing, building
// normalises the escaped path as well, so "/a/./b/../c" is "/a/c" in both forms. Below a host the
// path "x" becomes "/x", since "//hx" would read back as another host.
const BuildCase kBuildCases[] = {
    {"all parts",
     "s",
     "/a/b.txt",
     "h",
     "81",
     "u",
     "x=1",
     "top",
     {{"text", "s://u@h:81/a/b.txt?x=1#top"},
      {"escapedSSP", "//u@h:81/a/b.txt?x=1#top"},
      {"port", "81"},
      {"folder", "/a/"},
      {"extension", ".txt"},
      {"relative", "false"}}},
    {"path below a host gets a slash",
     nullptr,
     "x",
     "h",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     {{"path", "/x"}, {"text", "//h/x"}, {"relative", "true"}}},
    {"no host, no authority",
     "file",
     "/C:/x",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     {{"text", "file:/C:/x"}, {"authority", nullptr}}},
    {"host path",
     "file",
     "/share/a.txt",
     "srv",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     {{"text", "file://srv/share/a.txt"}, {"host", "srv"}}},
    {"empty host",
     "file",
     "/a b.txt",
     "",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     {{"text", "file:///a%20b.txt"}, {"path", "/a b.txt"}, {"escapedPath", "/a%20b.txt"}}},
    {"escaped user info",
     "s",
     "/",
     "h",
     nullptr,
     "a b:c@d",
     nullptr,
     nullptr,
     {{"escapedUserInfo", "a%20b:c%40d"}, {"userInfo", "a b:c@d"}, {"text", "s://a%20b:c%40d@h/"}}},
    {"port without host",
     "s",
     "/p",
     nullptr,
     "81",
     nullptr,
     nullptr,
     nullptr,
     {{"escapedAuthority", ":81"}, {"port", "81"}, {"text", "s://:81/p"}}},
    {"normalised path",
     "s",
     "/a/./b/../c",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     {{"escapedPath", "/a/c"}, {"path", "/a/c"}, {"text", "s:/a/c"}}},
    {"escaped path",
     "s",
     "/a?b#c%d",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     {{"escapedPath", "/a%3Fb%23c%25d"}, {"path", "/a?b#c%d"}}},
    {"query and fragment",
     "s",
     "/",
     nullptr,
     nullptr,
     nullptr,
     "a b&c=d/?",
     "x#y",
     {{"escapedQuery", "a%20b&c=d/?"},
      {"query", "a b&c=d/?"},
      {"escapedFragment", "x%23y"},
      {"fragment", "x#y"},
      {"text", "s:/?a%20b&c=d/?#x%23y"}}},
    {"empty path is absent",
     "s",
     "",
     nullptr,
     nullptr,
     nullptr,
     "q",
     nullptr,
     {{"path", nullptr}, {"text", "s:?q"}}},
    {"nothing",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     {{"isEmpty", "true"}, {"text", ""}, {"relative", "true"}}},
};

TEST(URIBuild, BuildsFromDecodedParts) {
    for (const auto& c : kBuildCases) {
        SCOPED_TRACE(c.name);
        const CURI uri(utf8(c.scheme), utf8(c.path), utf8(c.host), utf8(c.portText),
                       utf8(c.userInfo), utf8(c.query), utf8(c.fragment));
        expectParts(uri, c.parts);
        expectPresenceMatches(uri);
    }
}

// Building is stricter than parsing: a bad port read from a text is dropped together with the
// host, but here it throws. An empty port text counts as bad, whereas a null one means no port.
// 2147483648 is one past the largest port accepted in kParseCases, and 4294967297 is 2^32 + 1,
// which would wrap to 1 in 32 bits.
TEST(URIBuild, PortThatIsNotAPortNumberIsAParseError) {
    for (const char* port :
         {"", "x", "-1", "8 0", "4294967297", "2147483648", "99999999999999999999"}) {
        SCOPED_TRACE(port);
        P<IURI> uri;
        EXPECT_THROW(newURIFromParts(uri, String("s"), String("/"), String("h"), String(port),
                                     String(null), String(null), String(null)),
                     CParseError);
        // The out parameter is still null after the throw, so a caller finds no half-built URI in
        // it.
        EXPECT_FALSE(uri);
    }
}

TEST(URIBuild, PartsSurviveTheTextForm) {
    const CURI built(String("s"), String("/a/b.txt"), String("h"), String("81"), String("u"),
                     String("x=1"), String("top"));
    const CURI parsed(built.toString());
    // Folder, file name, name and extension were not passed to the constructor; they follow from
    // the path once the text is parsed.
    expectParts(parsed, {{"scheme", "s"},
                         {"userInfo", "u"},
                         {"host", "h"},
                         {"port", "81"},
                         {"path", "/a/b.txt"},
                         {"query", "x=1"},
                         {"fragment", "top"},
                         {"folder", "/a/"},
                         {"fileName", "b.txt"},
                         {"name", "b.txt"},
                         {"extension", ".txt"}});
}

// A ".." removes the segment before it unless there is none or that segment is itself a kept "..".
// In "a/../../b" the first ".." removes "a" and the second stays, giving "../b". An empty segment
// counts as one, so "a//../b" becomes "a/b". A ".." that removes something at the end leaves the
// slash, as in "a/b/.." to "a/", while a kept one gains none: "/a/b/../../.." gives "/..". Names
// such as "..." and "..b" are ordinary segments.
TEST(URINormalise, RemovesDotSegments) {
    const struct {
        const char* path;
        const char* normalised;
    } cases[] = {
        {"a/b/../c", "a/c"},
        {"a/b/..", "a/"},
        {"../a", "../a"},
        {"/../a", "/../a"},
        {"a/../../b", "../b"},
        {"a/.", "a/"},
        {"./a", "a"},
        {".", ""},
        {"..", ".."},
        {"a//../b", "a/b"},
        {"a//b", "a//b"},
        {"/a/b/../../..", "/.."},
        {"../../a/..", "../../"},
        {".../a", ".../a"},
        {"a/..b/../c", "a/c"},
        {"/./a/./b/.", "/a/b/"},
        {"a/b/c/./../../g", "a/g"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Relative references keep their escaped path and normalise the decoded one.
        const CURI uri(utf8(c.path));
        EXPECT_EQ(shown(uri.getEscapedPath()), c.path);
        EXPECT_EQ(shown(uri.getPath()), c.normalised);
    }
}

// The reference resolutions of RFC 3986 (5.4.1 and 5.4.2) against http://a/b/c/d;p?q. Where
// this URI type deliberately answers otherwise, the RFC's answer is in the comment: a
// query-only reference does not keep the base's file name, ".." above the root stays, and an
// absolute path is taken as written (only its decoded path is normalised).
struct ResolveCase {
    const char* reference;
    const char* resolved;
};

// The base's folder is "/b/c/" below the host "a". "../../../g" merges to "/b/c/../../../g"; two
// of the ".." remove "c" and "b", the third finds nothing and stays, which gives "/../g". Dots are
// removed from the path alone, so "g?y/../x" and "g#s/../x" keep theirs. ";x=1" is plain text of
// its segment: "g;x=1/../y" loses the whole "g;x=1".
const ResolveCase kResolveCases[] = {
    // Normal examples.
    {"g:h", "g:h"},
    {"g", "http://a/b/c/g"},
    {"./g", "http://a/b/c/g"},
    {"g/", "http://a/b/c/g/"},
    {"/g", "http://a/g"},
    {"//g", "http://g"},
    {"?y", "http://a/b/c/?y"},  // RFC 3986: http://a/b/c/d;p?y; the base's file name is not kept
    {"g?y", "http://a/b/c/g?y"},
    {"#s", "http://a/b/c/d;p?q#s"},
    {"g#s", "http://a/b/c/g#s"},
    {"g?y#s", "http://a/b/c/g?y#s"},
    {";x", "http://a/b/c/;x"},
    {"g;x", "http://a/b/c/g;x"},
    {"g;x?y#s", "http://a/b/c/g;x?y#s"},
    {"", "http://a/b/c/d;p?q"},
    {".", "http://a/b/c/"},
    {"./", "http://a/b/c/"},
    {"..", "http://a/b/"},
    {"../", "http://a/b/"},
    {"../g", "http://a/b/g"},
    {"../..", "http://a/"},
    {"../../", "http://a/"},
    {"../../g", "http://a/g"},
    // Abnormal examples: ".." above the root stays, and an absolute path is taken as written.
    {"../../../g", "http://a/../g"},        // RFC 3986: http://a/g
    {"../../../../g", "http://a/../../g"},  // RFC 3986: http://a/g
    {"/./g", "http://a/./g"},               // RFC 3986: http://a/g
    {"/../g", "http://a/../g"},             // RFC 3986: http://a/g
    {"g.", "http://a/b/c/g."},
    {".g", "http://a/b/c/.g"},
    {"g..", "http://a/b/c/g.."},
    {"..g", "http://a/b/c/..g"},
    {"./../g", "http://a/b/g"},
    {"./g/.", "http://a/b/c/g/"},
    {"g/./h", "http://a/b/c/g/h"},
    {"g/../h", "http://a/b/c/h"},
    {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
    {"g;x=1/../y", "http://a/b/c/y"},
    {"g?y/./x", "http://a/b/c/g?y/./x"},
    {"g?y/../x", "http://a/b/c/g?y/../x"},
    {"g#s/./x", "http://a/b/c/g#s/./x"},
    {"g#s/../x", "http://a/b/c/g#s/../x"},
    {"http:g", "http:g"},
};

TEST(URIResolve, ReferenceExamples) {
    const CURI base(String("http://a/b/c/d;p?q"));
    for (const auto& c : kResolveCases) {
        SCOPED_TRACE(c.reference);
        // resolve changes the URI in place, so the reference is parsed anew for each case and
        // again for newURIWithBase below.
        CURI uri(utf8(c.reference));
        uri.resolve(base);
        EXPECT_EQ(shown(uri.toString()), c.resolved);
        EXPECT_FALSE(uri.isRelative());
        // The result agrees with a parse of its own text form.
        const CURI parsed(uri.toString());
        // Parts that follow from others, such as the folder or the scheme-specific part, have to
        // be brought up to date by resolve. A parse of the text works them out afresh, so a stale
        // one would differ.
        for (const char* part : {"escapedSSP", "ssp", "host", "path", "escapedPath", "query",
                                 "fragment", "folder", "fileName", "hierarchical"}) {
            EXPECT_EQ(partOf(uri, part), partOf(parsed, part)) << part;
        }
        P<IURI> made;
        // The free function takes the base before the reference and puts the result into made; it
        // must agree with the change in place.
        newURIWithBase(made, base, CURI(utf8(c.reference)));
        EXPECT_EQ(shown(made->toString()), c.resolved);
    }
}

TEST(URIResolve, MoreCases) {
    const struct {
        const char* base;
        const char* reference;
        Expected parts;
    } cases[] = {
        {"s://h/a/b/d", "../c", {{"text", "s://h/a/c"}}},
        {"s://h/a?q#g",
         "#f",
         {{"text", "s://h/a?q#f"},
          {"fragment", "f"},
          {"escapedSSP", "//h/a?q#f"},
          {"ssp", "//h/a?q#f"}}},
        {"s://h/a?q#g", "", {{"text", "s://h/a?q"}, {"fragment", nullptr}, {"ssp", "//h/a?q"}}},
        {"m:x.y?z", "#f", {{"text", "m:x.y?z#f"}, {"path", "x.y?z"}, {"ssp", "x.y?z#f"}}},
        {"s://h/a/b", "?y", {{"path", "/a/"}, {"query", "y"}, {"text", "s://h/a/?y"}}},
        // Below an authority without a path the merged path begins with "/".
        {"http://a", "g", {{"text", "http://a/g"}, {"host", "a"}, {"path", "/g"}}},
        {"http://a", "?y", {{"text", "http://a?y"}, {"path", nullptr}}},
        {"http://a?q", "#f", {{"text", "http://a?q#f"}}},
        {"s://u@h:81/a/b",
         "c%20d",
         {{"text", "s://u@h:81/a/c%20d"}, {"path", "/a/c d"}, {"userInfo", "u"}, {"port", "81"}}},
        {"s://h/a/b", "//g:82/x", {{"text", "s://g:82/x"}, {"port", "82"}}},
        {"s:/a/b", "c", {{"text", "s:/a/c"}, {"authority", nullptr}}},
        {"a/b", "c", {{"text", "a/c"}, {"relative", "true"}}},
        {"s://h/a/", "x:/y", {{"text", "x:/y"}}},
        {"s://h/%C3%A9/f", "g", {{"text", "s://h/\xC3\xA9/g"}, {"ascii", "s://h/%C3%A9/g"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reference) + " against " + c.base);
        const CURI base(utf8(c.base));
        const CURI resolved(base, CURI(utf8(c.reference)));
        expectParts(resolved, c.parts);
        expectPresenceMatches(resolved);
    }
}

TEST(URIRelativize, MakesPathsRelativeToTheBase) {
    const struct {
        const char* uri;
        const char* base;
        const char* relative;
    } cases[] = {
        {"file:///a/b/c.txt", "file:///a/d/", "../b/c.txt"},
        {"file:///a/b/c.txt", "file:///a/d/x.txt", "../../b/c.txt"},
        {"file:///a/b/", "file:///a/", "b/"},
        {"file:///a/b/c.txt?q#f", "file:///a/", "b/c.txt?q#f"},
        {"s://u@h:81/a/b", "s://h/a/", "b"},
        {"s:/a/b", "s:/a/b", ""},
        {"s:/a/", "s:/a/b/", "../"},
        {"s:/x/y", "s:/a/b", "../../x/y"},
        {"s:/a//b", "s:/a//c", "../b"},
        {"file:///%C3%A9/a%20b.txt", "file:///%C3%A9/", "a%20b.txt"},
        // Unchanged: another scheme (compared with case), a relative URI, or nothing in
        // common with a base whose path is not absolute.
        {"file:///a/b", "http://h/a/", "file:///a/b"},
        {"FILE:///a/b", "file:///a/", "FILE:///a/b"},
        {"a/b", "s:/a/", "a/b"},
        {"s:a/b", "s:c/d", "s:a/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.uri) + " from " + c.base);
        const CURI base(utf8(c.base));
        CURI uri(utf8(c.uri));
        uri.relativize(base);
        EXPECT_EQ(shown(uri.toString()), c.relative);
        expectPresenceMatches(uri);
        // Picks the cases that were really made relative: absolute URIs left unchanged fail the
        // first test, and "a/b", relative from the start, fails the second. For the rest,
        // authority, host and port must be gone from the getters too, not just from the text.
        if (uri.isRelative() && !CURI(utf8(c.uri)).isRelative()) {
            EXPECT_FALSE(uri.hasAuthority());
            EXPECT_FALSE(uri.hasHost());
            EXPECT_EQ(uri.getPort(), -1);
            // With scheme and authority gone, the scheme-specific part is the whole text, query
            // and fragment included, so decoding the text must give the same.
            EXPECT_EQ(shown(uri.getSchemeSpecificPart()), shown(CURI::unescape(uri.toString())));
        }
    }
}

TEST(URIRelativize, ResolvingAgainstAFolderGivesTheURIBack) {
    for (const char* text : {"file:///a/b/c.txt", "file:///a/d/e/", "file:///x.txt",
                             "file:///a/d/x/y.txt?q#f", "file:///a/d/"}) {
        SCOPED_TRACE(text);
        const CURI base(String("file:///a/d/"));
        CURI uri(utf8(text));
        uri.relativize(base);
        uri.resolve(base);
        EXPECT_EQ(shown(uri.toString()), text);
    }
    // A base that names a file counts as a folder: its name is one more level to climb.
    CURI uri(String("file:///a/b/c.txt"));
    uri.relativize(CURI(String("file:///a/d/x.txt")));
    uri.resolve(CURI(String("file:///a/d/x.txt/")));
    EXPECT_EQ(shown(uri.toString()), "file:///a/b/c.txt");
}

// For a file both calls give the folder that holds it. For a folder they part: getFolderURI goes
// up to the parent, "s:/a/b/" to "s:/a/", while toFolderURI stays at the folder itself.
TEST(URIFolders, FolderURIsKeepTheOtherParts) {
    const CURI file(String("s://u@h:81/a/b.txt?q#f"));
    const P<IURI> folder = file.getFolderURI();
    ASSERT_TRUE(folder);
    // Cutting the file name leaves user info, port, query and fragment in place, but name and
    // folder now describe the folder: "a" inside "/".
    expectParts(*folder, {{"text", "s://u@h:81/a/?q#f"},
                          {"path", "/a/"},
                          {"isFolder", "true"},
                          {"name", "a"},
                          {"folder", "/"}});
    EXPECT_EQ(shown(file.toFolderURI()->toString()), "s://u@h:81/a/?q#f");

    const CURI spaced(String("file:///a%20b/c.txt"));
    EXPECT_EQ(shown(spaced.getFolderURI()->toString()), "file:///a%20b/");

    // A bare file name has no folder part, so both calls give a null pointer, which a caller must
    // test before use.
    EXPECT_FALSE(CURI(String("b.txt")).getFolderURI());
    EXPECT_FALSE(CURI(String("b.txt")).toFolderURI());

    const CURI dir(String("s:/a/b/"));
    const P<IURI> same = dir.toFolderURI();
    // toFolderURI hands out a separate object even when the URI already is a folder: the addresses
    // differ though the texts agree.
    EXPECT_NE(same.get(), static_cast<const IURI*>(&dir));
    EXPECT_EQ(shown(same->toString()), "s:/a/b/");
    EXPECT_EQ(shown(dir.getFolderURI()->toString()), "s:/a/");
}

// The query is decoded first, then cut at "&" and at the first "=". So "a%3Db=c" turns into
// "a=b=c", which gives the name "a" and the value "b=c". Names must match in full, as "xcode" is
// not "code", but case is ignored, beyond ASCII too. A name without "=" answers null, like one
// that is missing, while "a=" answers the empty text.
TEST(URIQuery, ParametersByName) {
    const struct {
        const char* uri;
        const char* name;
        const char* value;
    } cases[] = {
        {"s:/?code=1&x=2", "CODE", "1"},
        {"s:/?code=1&x=2", "x", "2"},
        {"s:/?xcode=1", "code", nullptr},
        {"s:/?code", "code", nullptr},
        {"s:/?a=&b=2", "a", ""},
        {"s:/?a=%2541", "a", "%41"},  // the decoded query, not decoded again
        {"s:/?a%3Db=c", "a", "b=c"},
        {"s:/?x=1&&y=2", "y", "2"},
        {"s:/?=v", "", "v"},
        {"s:/p", "a", nullptr},
        {"s:/?\xC3\x89t\xC3\xA9=1", "\xC3\xA9T\xC3\x89", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.uri) + " " + c.name);
        EXPECT_EQ(shown(CURI(utf8(c.uri)).getQueryParameter(utf8(c.name))),
                  c.value ? c.value : "<null>");
    }
}

// Unlike getQueryParameter, the list does not pass over names without "=". "a=1&b&=3&" is cut into
// "a=1", "b" and "=3", which give "a", "b" and ""; the final "&" adds no further name, while a
// leading one does add an empty name.
TEST(URIQuery, ParameterNamesInOrder) {
    const struct {
        const char* uri;
        std::vector<std::string> names;
    } cases[] = {
        {"s:/?code=1&x=2", {"code", "x"}},
        {"s:/?a=1&b&=3&", {"a", "b", ""}},
        {"s:/?&a==b", {"", "a"}},
        {"s:/?a%26b=1&c", {"a", "b", "c"}},  // the decoded query is cut
        {"s:/?", {}},
        {"s:/p", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        const P<IEnum> names = CURI(utf8(c.uri)).getQueryParameterNames();
        ASSERT_TRUE(names);
        std::vector<std::string> seen;
        while (names->hasMore()) {
            const P<IBase> name = names->next();
            seen.push_back(String(strictCast<IString>(name)).toStdString());
        }
        EXPECT_EQ(seen, c.names);
        // The count is asked for after the loop and still covers the whole list, not what is left
        // to read.
        EXPECT_EQ(names->getCount(), static_cast<std::int32_t>(c.names.size()));
        EXPECT_THROW(names->next(), CEndOfEnumError);
    }
}

TEST(URIQuery, SetQueryEscapesTheText) {
    CURI uri(String("s://h/p?old#f"));
    // setQuery takes decoded text and escapes it: the space becomes "%20", while "=", "&", "/" and
    // "?" may stand in a query as they are.
    uri.setQuery(String("a b=c&d/?"));
    expectParts(uri, {{"query", "a b=c&d/?"},
                      {"escapedQuery", "a%20b=c&d/?"},
                      {"text", "s://h/p?a%20b=c&d/?#f"}});
    // Null removes the query along with its "?"; the fragment stays.
    uri.setQuery(String(null));
    expectParts(uri, {{"query", nullptr}, {"text", "s://h/p#f"}});
}

TEST(URICopies, CopiesAreIndependentAndComplete) {
    const CURI original(utf8("s://u@h:81/a/b%20c.txt?q=1#f"));
    const P<IURI> copy = original.clone();
    P<IURI> viaFunction;
    newURICopy(viaFunction, original);
    P<IURI> parsed;
    newURIFromString(parsed, original.toString());
    const CURI copied(original);
    // The raw pointers are borrowed: the P variables and copied hold the objects through the loop.
    // Of the four copies, parsed is the one made through the text form.
    for (const IURI* other : std::initializer_list<const IURI*>{
             copy.get(), viaFunction.get(), parsed.get(), static_cast<const IURI*>(&copied)}) {
        for (const char* part : kEveryPart) {
            EXPECT_EQ(partOf(*other, part), partOf(original, part)) << part;
        }
    }
    // Changing one copy in place shows that it shares no parts with the original.
    copy->relativize(CURI(String("s://h/a/")));
    EXPECT_EQ(shown(copy->toString()), "b%20c.txt?q=1#f");
    EXPECT_EQ(shown(original.toString()), "s://u@h:81/a/b%20c.txt?q=1#f");

    // The target starts as an opaque URI with a scheme and path of its own, so a value that assign
    // failed to replace would show in the text.
    CURI target(String("x:y"));
    target.assign(original);
    EXPECT_EQ(shown(target.toString()), shown(original.toString()));
}

// The entry's name resolved against the folder the general way.
P<IURI> resolvedEntry(const IURI& folder, const String& name, bool isFolder) {
    // The name goes in as a decoded path, not as a text to parse, so "hash#tag" and "per%cent" get
    // their "#" and "%" escaped and "colon:name" is not taken for a scheme.
    P<IURI> relative;
    // The slash at the end is what makes the result a folder.
    newURIFromParts(relative, String(null), name + (isFolder ? "/" : ""), String(null),
                    String(null), String(null), String(null), String(null));
    P<IURI> resolved;
    return newURIWithBase(resolved, folder, *relative);
}

// The made URI, a copy of it and a copy made relative to the folder answer as the expected
// ones do.
void expectSameEntry(const IURI& made, const IURI& expected, const IURI& folder) {
    const P<IURI> copy = made.clone();
    const P<IURI> changed = made.clone();
    // relativize rewrites the copy in place, which shows whether a made URI holds the state that
    // later changes need, not just the right answers to the getters. Both sides use the same
    // folder, so a difference comes from the entry.
    changed->relativize(folder);
    const P<IURI> expectedChanged = expected.clone();
    expectedChanged->relativize(folder);
    for (const char* part : kEveryPart) {
        EXPECT_EQ(partOf(made, part), partOf(expected, part)) << part;
        EXPECT_EQ(partOf(*copy, part), partOf(expected, part)) << part;
        EXPECT_EQ(partOf(*changed, part), partOf(*expectedChanged, part)) << part;
    }
    expectPresenceMatches(made);
    // These cover a difference in case, entries without an extension (""), and the ".c" of
    // "a.b.c", where just the last dot counts.
    for (const char* extension : {"", ".mp3", ".MP3", ".ogg", ".flac", ".c"}) {
        EXPECT_EQ(made.isExtension(utf8(extension)), expected.isExtension(utf8(extension)))
            << extension;
    }
    const auto textOf = [](const P<IURI>& uri) {
        // An entry without a folder part has no folder URI, so null gets a text of its own instead
        // of being dereferenced.
        return uri ? shown(uri->toString()) : std::string("<none>");
    };
    EXPECT_EQ(textOf(made.getFolderURI()), textOf(expected.getFolderURI()));
    EXPECT_EQ(textOf(made.toFolderURI()), textOf(expected.toFolderURI()));
    EXPECT_EQ(shown(made.toUTF8String()), shown(expected.toUTF8String()));
}

// Crosses 16 folders with 19 names, as file and as folder, which makes 608 entries, and compares
// what CFolderEntryURIs makes with the general resolution. Some folders have no closing slash, are
// opaque or empty, or carry a query and fragment. Names are decoded text, so "%C3%A9.ogg" is a
// file whose name really holds percent signs.
TEST(URIFolderEntries, EntryURIsEqualTheNameResolvedAgainstTheFolder) {
    const char* const folders[] = {
        "file:///a/b/",
        "file:///a%20b/c%23d/",
        "file://host/share/",
        "file:///",
        "file:///a/./b/../c/",
        "s://u@h:81/p/",
        "s://us%3Aer@h/p/",
        "rel/folder/",
        "file:///a/b",
        "s://h",
        "m:opaque",
        "file:///a/b/?q#f",
        "s:/%2F%2E%2E/x/",
        "s:/a/%C3%A9/",
        "//h/p/",
        "",
    };
    const char* const names[] = {
        "plain.mp3",
        "with space",
        "hash#tag",
        "per%cent",
        "%C3%A9.ogg",
        "colon:name",
        "qu?ery",
        "+&=;$,@",
        "\xC3\xBC-umlaut.FLAC",
        "\xF0\x9F\x98\x80.Ogg",
        ".hidden",
        "trailing.",
        "a.b.c",
        "...",
        ".",
        "..",
        "",
        "a/b",
        "x",
    };
    for (const char* folderText : folders) {
        const CURI folder(utf8(folderText));
        // One object serves the whole list of names for a folder, so making one entry must not
        // change the next.
        const CFolderEntryURIs entries(folder);
        for (const char* name : names) {
            for (const bool isFolder : {false, true}) {
                SCOPED_TRACE(std::string(folderText) + " + " + name + (isFolder ? "/" : ""));
                const P<IURI> expected = resolvedEntry(folder, utf8(name), isFolder);
                const P<IURI> made = entries.getEntryURI(utf8(name), isFolder);
                expectSameEntry(*made, *expected, folder);
                // Just the folder form goes on to the nested check, since a file has no entries
                // below it.
                if (!isFolder) {
                    continue;
                }
                // The entries of a listed subfolder, as a walk down the tree makes them.
                const CFolderEntryURIs below(*made);
                // below starts from the made URI while the expected side starts from expected, so
                // a fault in the first level would carry into the second and show there.
                for (const char* inner : {"inner.Mp3", "with space", "%41", "x"}) {
                    for (const bool innerFolder : {false, true}) {
                        SCOPED_TRACE(std::string("below: ") + inner + (innerFolder ? "/" : ""));
                        expectSameEntry(*below.getEntryURI(utf8(inner), innerFolder),
                                        *resolvedEntry(*expected, utf8(inner), innerFolder),
                                        folder);
                    }
                }
            }
        }
    }
}

// keepForeign decides what a URI that is no local file gives: its own text when true, "" when
// false. The decoded, normalised path is used, so "/a/b/../c" turns into "/a/c", and a host is put
// in front as "//srv".
TEST(URINativePath, FileURIsGiveTheirPOSIXPath) {
    const struct {
        const char* uri;
        bool keepForeign;
        const char* path;
    } cases[] = {
        {"file:///home/a/b.txt", false, "/home/a/b.txt"},
        {"FILE:///x", false, "/x"},
        {"file:///a%20b/%C3%A9.txt", false, "/a b/\xC3\xA9.txt"},
        {"file:///a/b/../c", false, "/a/c"},
        {"file://srv/share/a.txt", false, "//srv/share/a.txt"},
        {"rel/a%25.txt", false, "rel/a%.txt"},
        {"http://h/x", true, "http://h/x"},
        {"http://h/x", false, ""},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(shown(nativePathOfURI(CURI(utf8(c.uri)), c.keepForeign)), c.path);
    }
}

// The path is escaped on the way in, "#" to "%23" and "?" to "%3F", since unescaped they would
// start a fragment or a query. Two leading slashes make the first segment the host.
TEST(URINativePath, NativePathsGiveFileURIs) {
    const struct {
        const char* path;
        const char* uri;
    } cases[] = {
        {"/home/a/b.txt", "file:///home/a/b.txt"},
        {"/a b/\xC3\xA9#1?.txt", "file:///a%20b/\xC3\xA9%231%3F.txt"},
        {"/", "file:///"},
        {"//srv/share/a.txt", "file://srv/share/a.txt"},
        {"rel/x", "rel/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const P<IURI> uri = uriOfNativePath(utf8(c.path));
        EXPECT_EQ(shown(uri->toString()), c.uri);
        EXPECT_EQ(shown(nativePathOfURI(*uri, false)), c.path);
        // Checks that the text form alone carries enough to find the path again, not just the
        // object made here.
        EXPECT_EQ(shown(nativePathOfURI(CURI(uri->toString()), false)), c.path);
    }
}

TEST(URINativePath, WindowsForms) {
    const struct {
        const char* uri;
        const char* windowsPath;
    } cases[] = {
        {"file:///C:/dir/a.txt", "C:\\dir\\a.txt"},
        {"file:/C:/dir/a%20b.txt", "C:\\dir\\a b.txt"},
        {"file://srv/share/a.txt", "\\\\srv\\share\\a.txt"},
        {"dir/a.txt", "dir\\a.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(shown(windowsPathOfURI(CURI(utf8(c.uri)), false)), c.windowsPath);
        const P<IURI> back = uriOfWindowsPath(utf8(c.windowsPath));
        EXPECT_EQ(shown(windowsPathOfURI(*back, false)), c.windowsPath);
    }
    EXPECT_EQ(shown(uriOfWindowsPath(String("C:\\dir\\a.txt"))->toString()), "file:/C:/dir/a.txt");
    EXPECT_EQ(shown(uriOfWindowsPath(String("\\\\srv\\share\\a.txt"))->toString()),
              "file://srv/share/a.txt");
    // The long-path prefixes are no part of the file's name and are cut off: "\\?\" leaves the
    // drive path, and "\\?\UNC\" leaves a host and its path.
    EXPECT_EQ(shown(uriOfWindowsPath(String("\\\\?\\C:\\x"))->toString()), "file:/C:/x");
    EXPECT_EQ(shown(uriOfWindowsPath(String("\\\\?\\UNC\\srv\\x"))->toString()), "file://srv/x");
    EXPECT_EQ(shown(uriOfWindowsPath(String("dir\\a.txt"))->toString()), "dir/a.txt");
    EXPECT_EQ(shown(windowsPathOfURI(CURI(String("http://h/x")), true)), "http://h/x");
    EXPECT_EQ(shown(windowsPathOfURI(CURI(String("http://h/x")), false)), "");
}

TEST(URINativePath, LongWindowsPaths) {
    // With 250 letters "C:\" plus the name is 253 characters long, enough to get the long-path
    // prefix, to which "UNC\" is added for a host. Further down, "C:" with 237 letters is 239
    // characters and stays as it is.
    const std::string name(250, 'n');
    EXPECT_EQ(shown(windowsPathOfURI(CURI(utf8(("file:///C:/" + name).c_str())), false)),
              "\\\\?\\C:\\" + name);
    EXPECT_EQ(shown(windowsPathOfURI(CURI(utf8(("file://srv/" + name).c_str())), false)),
              "\\\\?\\UNC\\srv\\" + name);
    const std::string shorter(237, 'n');
    EXPECT_EQ(shown(windowsPathOfURI(CURI(utf8(("file:///C:" + shorter).c_str())), false)),
              "C:" + shorter);
    // The message is compared as well as the type, so the error has to be caught by hand;
    // ADD_FAILURE reports the case where nothing is thrown.
    try {
        // The leading slash of the URI path goes away, which leaves a bare name of 250 letters
        // with no drive or host for the prefix to precede.
        windowsPathOfURI(CURI(utf8(("file:///" + name).c_str())), false);
        ADD_FAILURE() << "a long relative path has no long form";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Error: Windows path is longer than MAX_PATH and the limit cannot be "
                  "circumvented (path='" +
                      name + "').");
    }
}

}  // namespace
}  // namespace vanto
