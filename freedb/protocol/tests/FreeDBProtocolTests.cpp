// The CD-database protocol: disc identities, request bodies and the reading of replies.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "freedb/protocol/FreeDBProtocol.h"

namespace {

// Tracks from starts, with the first pregap and the last track's length; every other length
// runs up to the next start.
CFreeDBToc tocOf(std::vector<std::int32_t> starts, std::int32_t pregap, std::int32_t lastLength,
                 bool hiddenTrackZero = false) {
    // The table is built without checks, so tests can pass negative or oversized values through it
    // to computeFreeDBIdentity.
    CFreeDBToc toc;
    toc.hiddenTrackZero = hiddenTrackZero;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Starts 0 and 18450 with a last length of 45000 give the lengths 18450 and 45000.
        const std::int32_t length = i + 1 < starts.size() ? starts[i + 1] - starts[i] : lastLength;
        toc.tracks.push_back({starts[i], length, i == 0 ? pregap : 0});
    }
    return toc;
}

// Runs a shell command and gives its standard output; the exit status goes to status.
std::string runCommand(const std::string& command, int& status) {
    std::string out;
    // The stream carries standard output only; error text goes wherever the command sends it.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return out;
    }
    std::array<char, 256> buffer{};
    // A line longer than the buffer arrives in pieces and is joined again by the appending.
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out += buffer.data();
    // pclose waits for the command to end and gives its wait status, which is 0 when the command
    // succeeded.
    status = pclose(pipe);
    return out;
}

// Tries the import in a separate interpreter, so a missing interpreter and a missing module both
// show as a nonzero status. The error text is discarded because a missing module leads to a
// skipped test, not to a failure.
bool discidModuleAvailable() {
    int status = 0;
    runCommand("/usr/bin/python3 -c 'import libdiscid' 2>/dev/null", status);
    return status == 0;
}

// Asks the library for the identity of the same table, as an independent value to compare with.
// The first track number is fixed at 1, so the track count also serves as the last track number.
std::string discidOf(const SFreeDBDiscIdentity& identity, std::int32_t leadOut) {
    std::string offsets;
    for (const std::int32_t offset : identity.offsets) {
        // The comma goes before each offset but the first, which gives "150,18600" for two tracks.
        offsets += (offsets.empty() ? "" : ",") + std::to_string(offset);
    }
    const std::string script = "import libdiscid; print(libdiscid.put(1, " +
                               std::to_string(identity.trackCount) + ", " +
                               std::to_string(leadOut) + ", [" + offsets + "]).freedb_id)";
    int status = 0;
    std::string out = runCommand("/usr/bin/python3 -c \"" + script + "\"", status);
    EXPECT_EQ(status, 0) << script;
    // print ends its output with a line break, which would spoil the comparison with the eight
    // digits.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::string hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// The offsets are 150 and 18600 and the lead-out is 18600 + 45000 = 63600. Both clients get the
// same identity, but the total is 63600 / 75 = 848 for the main program and (63600 - 150) / 75 =
// 846 for the cover editor.
TEST(FreeDBProtocol, TwoTrackDiscOfBothClients) {
    const CFreeDBToc toc = tocOf({0, 18450}, 150, 45000);
    const auto main = computeFreeDBIdentity(toc, EFreeDBClient::MainProgram);
    const auto cover = computeFreeDBIdentity(toc, EFreeDBClient::CoverEditor);
    ASSERT_TRUE(main && cover);
    EXPECT_EQ(main->discId, 0x10034e02u);
    EXPECT_EQ(cover->discId, 0x10034e02u);
    EXPECT_EQ(main->offsets, (std::vector<std::int32_t>{150, 18600}));
    EXPECT_EQ(main->totalSeconds, 848);
    EXPECT_EQ(cover->totalSeconds, 846);
    EXPECT_EQ(freedbQueryCommand(*cover), "cddb+query+10034e02+2+150+18600+846");
}

TEST(FreeDBProtocol, QueryBodyOfTheMainProgram) {
    const auto identity =
        computeFreeDBIdentity(tocOf({0, 18450}, 150, 45000), EFreeDBClient::MainProgram);
    ASSERT_TRUE(identity);
    const std::string hello = freedbHelloField(
        freedbMainClientName(u"Quilmont Tarnwell Suite 2017"), freedbMainClientVersion(u"18.0.0"));
    // The whole body is compared, which pins the field order, the separators and the "+" signs
    // left unencoded within the values.
    EXPECT_EQ(freedbRequestBody(freedbQueryCommand(*identity), hello),
              "cmd=cddb+query+10034e02+2+150+18600+848&hello=anon+anon+"
              "QuilmontTarnwellSuite2017+18.0.0&proto=6");
    EXPECT_EQ(freedbMainClientVersion(u"18.0.0 (beta)"), "18.0.0beta");
    // Characters outside ASCII are dropped and not replaced by a similar letter, and the hyphen
    // and blanks go as well.
    EXPECT_EQ(freedbMainClientName(u"Quilm\u00f6nt-Suite \u20ac 2"), "QuilmntSuite2");
    const auto fields = freedbRequestFields("c", "h");
    // An assertion that ends the test is needed here, since the indexes below rely on three
    // fields.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].name, "cmd");
    EXPECT_EQ(fields[1].name, "hello");
    EXPECT_EQ(fields[2].name, "proto");
    EXPECT_EQ(fields[2].value, "6");
}

// The server's category goes back in the read request: a category that carries form syntax
// must not add fields or blanks to the body, while the command's own "+" stay.
TEST(FreeDBProtocol, ReadCommandEncodesTheServersCategory) {
    struct SCase {
        std::u16string category;
        std::string command;
    };
    // The plain words show which characters stay as they are. The others show that "&", "=",
    // blanks, "+", line breaks and ":" are encoded, that one letter outside ASCII becomes two
    // encoded bytes, and that an empty category leaves two "+" in a row.
    const SCase cases[] = {
        {u"rock", "cddb+read+rock+10034e02"},
        {u"new-age_2.x~", "cddb+read+new-age_2.x~+10034e02"},
        {u"rock&proto=1", "cddb+read+rock%26proto%3D1+10034e02"},
        {u"a b+c", "cddb+read+a%20b%2Bc+10034e02"},
        {u"rock\r\nX: y", "cddb+read+rock%0D%0AX%3A%20y+10034e02"},
        {u"m\u00fasica", "cddb+read+m%C3%BAsica+10034e02"},
        {u"", "cddb+read++10034e02"},
    };
    for (const SCase& c : cases) {
        const CFreeDBMatch match{c.category, 0x10034e02u, u"A / B"};
        EXPECT_EQ(freedbReadCommand(match), c.command);
    }
    // Carries the encoded category through to the finished body, where "hello" must still occur
    // once as a field name. The identity 1 also shows the padding to eight digits.
    const CFreeDBMatch hostile{u"rock&hello=x", 0x1u, u""};
    const std::string body = freedbRequestBody(freedbReadCommand(hostile), "anon+anon+A+1");
    EXPECT_EQ(body, "cmd=cddb+read+rock%26hello%3Dx+00000001&hello=anon+anon+A+1&proto=6");
}

TEST(FreeDBProtocol, IdentitiesAgreeWithLibdiscid) {
    // Without the module there is nothing to compare with, so the test is skipped and not passed.
    if (!discidModuleAvailable()) {
        GTEST_SKIP() << "python3-libdiscid is not installed (/usr/bin/python3 cannot import "
                        "libdiscid): scripts/debian-packages.txt lists it";
    }
    // The tables range from one track of a single frame, where the seconds part is 0, to twenty
    // tracks. Two of them have a first offset of 182, once from the pregap and once from a start
    // of 32 plus 150; as 182 is no multiple of 75, they exercise the rounding of each position.
    const CFreeDBToc tocs[] = {
        tocOf({0, 18450}, 150, 45000),
        tocOf({0}, 150, 75 * 60 * 3),
        tocOf({0}, 150, 1),
        tocOf({0,      13500,  27375,  40012,  59001,  70150,  88888,  101234, 120001, 135555,
               150000, 166666, 180000, 199999, 210000, 230000, 250001, 270000, 290000, 310000},
              150, 22000),
        tocOf({0, 20000, 40000}, 182, 15000),
        tocOf({32, 1000}, 150, 359000),
    };
    for (const CFreeDBToc& toc : tocs) {
        const auto identity = computeFreeDBIdentity(toc, EFreeDBClient::MainProgram);
        ASSERT_TRUE(identity);
        // Rebuilds the lead-out from the query offsets. That equals the identity's lead-out
        // because none of these tables has a hidden track.
        const std::int32_t leadOut = identity->offsets.back() + toc.tracks.back().length;
        EXPECT_EQ(hex8(identity->discId), discidOf(*identity, leadOut))
            << "tracks " << toc.tracks.size();
        EXPECT_EQ(identity->totalSeconds, leadOut / 75);
    }
}

TEST(FreeDBProtocol, HiddenTrackZeroIsNotCounted) {
    // 13 engine tracks, track 0 being the audio before track 1: 12 are sent.
    std::vector<std::int32_t> starts;
    for (int i = 0; i < 13; ++i)
        starts.push_back(i * 15000);
    // The starts are 15000 frames apart. The two lines below replace the computed length of track
    // 0 and the zero pregap of track 1, so that the two lead-ins differ and a mix-up would show.
    CFreeDBToc toc = tocOf(starts, 0, 20000, true);
    toc.tracks[0].length = 300;  // the identity's lead-in of the first counted track
    toc.tracks[1].pregap = 150;  // the query's lead-in of the first counted track
    const auto main = computeFreeDBIdentity(toc, EFreeDBClient::MainProgram);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->trackCount, 12);
    // The query offset is 15000 + 150, with the pregap of track 1 and not the 300 frames of track
    // 0.
    EXPECT_EQ(main->offsets.front(), 15150);
    EXPECT_EQ(main->offsets.back(), 12 * 15000 + 150);
    // The low byte of the identity holds the track count, so it must leave out track 0 as well.
    EXPECT_EQ(main->discId & 0xFF, 12u);
    // Identity offsets 15300 (lead-in 300), then start + 150: seconds 204, 402, ... 2402.
    std::int64_t sum = 0;
    for (int i = 1; i < 13; ++i) {
        // Repeats the digit sum by hand. Only track 1 takes the 300 frames: 15300 / 75 = 204,
        // which adds 2 + 0 + 4 = 6.
        std::int64_t s = (i * 15000 + (i == 1 ? 300 : 150)) / 75;
        for (; s > 0; s /= 10)
            sum += s % 10;
    }
    // The lead-out is 200150 frames, or 2668 whole seconds, less the 204 seconds of the first
    // identity offset, which leaves 2464.
    const std::int64_t seconds = (12 * 15000 + 150 + 20000) / 75 - 15300 / 75;
    EXPECT_EQ(main->discId, static_cast<std::uint32_t>(((sum % 255) << 24) | (seconds << 8) | 12));

    // Without the flag every track counts.
    toc.hiddenTrackZero = false;
    // Only the flag has changed, so the count of 13 comes from track 0 being included again.
    EXPECT_EQ(computeFreeDBIdentity(toc, EFreeDBClient::MainProgram)->trackCount, 13);
}

TEST(FreeDBProtocol, TablesWithoutACountedTrackHaveNoIdentity) {
    EXPECT_FALSE(computeFreeDBIdentity(CFreeDBToc{}, EFreeDBClient::MainProgram));
    EXPECT_FALSE(computeFreeDBIdentity(CFreeDBToc{}, EFreeDBClient::CoverEditor));
    // The single track is the hidden one, so none is left to count.
    EXPECT_FALSE(computeFreeDBIdentity(tocOf({0}, 150, 1000, true), EFreeDBClient::MainProgram));
    // A pregap of -1 is enough to refuse the table, even though the resulting offset would be the
    // only value affected.
    EXPECT_FALSE(computeFreeDBIdentity(tocOf({0}, -1, 1000), EFreeDBClient::MainProgram));
    // The lead-out would be 2147483000 + 150 + 1000 = 2147484150, above the 32-bit limit of
    // 2147483647, though each input fits.
    EXPECT_FALSE(
        computeFreeDBIdentity(tocOf({0, 2147483000}, 150, 1000), EFreeDBClient::MainProgram));
    // The cover editor knows no hidden track: the flag changes nothing.
    EXPECT_EQ(
        computeFreeDBIdentity(tocOf({0}, 150, 1000, true), EFreeDBClient::CoverEditor)->trackCount,
        1);
}

TEST(FreeDBProtocol, QueryReplies) {
    using F = EFreeDBReplyFailure;
    constexpr auto kMain = EFreeDBClient::MainProgram;
    constexpr auto kCover = EFreeDBClient::CoverEditor;
    struct SCase {
        const char16_t* reply;
        EFreeDBClient client;
        int kind;
        F failure;
        int serverCode;
        std::size_t matches;
    };
    // Some neighbouring cases differ in one detail. "210 exact" with a line break is an empty list
    // and succeeds, but without one there is no body and it fails. "123456789" is one hexadecimal
    // digit too long. Leading blanks before 202 are accepted for the main program and refused for
    // the cover editor. The codes 201, 203, 209, 212 and 299 lie at the edges of the server error
    // ranges, while 199, 403 and 500 lie outside them and are invalid.
    const SCase cases[] = {
        {u"200 rock 10034e02 Some Artist / Some Album\r\n", kMain, 2, F::None, 0, 1},
        {u"200 rock 10034e02 Some Artist / Some Album", kCover, 2, F::None, 0, 1},
        {u"200 rock 10034e02 \r\n", kMain, 2, F::None, 0, 1},
        {u"200 rock 1003xe02 Some Artist / Some Album\r\n", kMain, -1, F::InvalidReply, 0, 0},
        {u"200 rock\r\n", kMain, -1, F::InvalidReply, 0, 0},
        {u"200\r\n", kMain, -1, F::InvalidReply, 0, 0},
        {u"202 No match for disc ID 10034e02.\r\n", kMain, 1, F::None, 0, 0},
        {u"202", kCover, 1, F::None, 0, 0},
        {u"210 Found exact matches, list follows (until terminating `.')\r\n"
         u"rock 10034e02 A / B\r\nblues 10034e03 A / B Live\r\n.\r\n",
         kMain, 2, F::None, 0, 2},
        {u"210 exact\nrock 10034e02 A / B\nblues 10034e03 C / D\n.\n", kCover, 2, F::None, 0, 2},
        {u"211 Found inexact matches\r\nrock 10034e02 A / B\r\nblues 10034e03 C / D\r\n.\r\n",
         kMain, 3, F::None, 0, 2},
        {u"211 inexact\r\nrock 10034e02 A / B\r\n.", kCover, 3, F::None, 0, 1},
        {u"210 exact\r\nrock 10034e02 A / B\r\n", kMain, 2, F::None, 0, 1},
        {u"210 exact\r\n", kMain, 2, F::None, 0, 0},
        {u"210 exact\r\nrock 10034e02 A / B\r\nblues zz C / D\r\n.\r\n", kMain, -1, F::InvalidReply,
         0, 0},
        {u"211 inexact\r\nrock10034e02\r\n.\r\n", kMain, -1, F::InvalidReply, 0, 0},
        {u"210 exact", kMain, -1, F::InvalidReply, 0, 0},
        {u"210 exact\r\nrock 123456789 A / B\r\n.\r\n", kMain, -1, F::InvalidReply, 0, 0},
        {u"201 Hello\r\n", kMain, -1, F::ServerError, 201, 0},
        {u"203 x\r\n", kCover, -1, F::ServerError, 203, 0},
        {u"209 x\r\n", kMain, -1, F::ServerError, 209, 0},
        {u"212 x\r\n", kMain, -1, F::ServerError, 212, 0},
        {u"299 x\r\n", kMain, -1, F::ServerError, 299, 0},
        {u"403 Database entry is corrupt.\r\n", kMain, -1, F::InvalidReply, 0, 0},
        {u"500 Command syntax error\r\n", kCover, -1, F::InvalidReply, 0, 0},
        {u"199 x\r\n", kMain, -1, F::InvalidReply, 0, 0},
        {u"", kMain, -1, F::InvalidReply, 0, 0},
        {u"", kCover, -1, F::EmptyReply, 0, 0},
        {u"<html><body>Not Found</body></html>", kMain, -1, F::InvalidReply, 0, 0},
        {u"<html><body>Not Found</body></html>", kCover, -1, F::NoStatusCode, 0, 0},
        {u"  202 no match\r\n", kMain, 1, F::None, 0, 0},
        {u"  202 no match\r\n", kCover, -1, F::NoStatusCode, 0, 0},
        {u"-202\r\n", kMain, -1, F::InvalidReply, 0, 0},
        {u"99999999999999999999 x\r\n", kMain, -1, F::InvalidReply, 0, 0},
    };
    for (const SCase& c : cases) {
        const CFreeDBQueryReply reply = parseFreeDBQueryReply(c.reply, c.client);
        const std::u16string text = c.reply;
        // Narrows the reply for the failure message only; the checks use the values of the parsed
        // reply.
        const std::string shown(text.begin(), text.end());
        EXPECT_EQ(reply.kind, c.kind) << shown;
        EXPECT_EQ(reply.failure, c.failure) << shown;
        EXPECT_EQ(reply.serverCode, c.serverCode) << shown;
        EXPECT_EQ(reply.matches.size(), c.matches) << shown;
    }
}

TEST(FreeDBProtocol, MatchesOfQueryReplies) {
    const auto exact = parseFreeDBQueryReply(u"200 rock 10034e02 Some Artist / Some Album\r\n",
                                             EFreeDBClient::MainProgram);
    // Stops the test on a wrong count, before the element is accessed.
    ASSERT_EQ(exact.matches.size(), 1u);
    EXPECT_EQ(exact.matches[0], (CFreeDBMatch{u"rock", 0x10034e02u, u"Some Artist / Some Album"}));
    // The lines check several rules at once. Upper-case hexadecimal is accepted, two blanks inside
    // a title stay, and a blank after the identity is enough for an empty title. ffffffff is the
    // largest identity, ".foo" does not end the list, and the line after the "." is not read.
    const auto list = parseFreeDBQueryReply(
        u"211 close\r\nrock 10034E02 A / B  C\r\nmisc ffffffff \r\n.foo 1 x\r\n.\r\nz 2 y\r\n",
        EFreeDBClient::MainProgram);
    ASSERT_EQ(list.matches.size(), 3u);
    EXPECT_EQ(list.matches[0], (CFreeDBMatch{u"rock", 0x10034e02u, u"A / B  C"}));
    EXPECT_EQ(list.matches[1], (CFreeDBMatch{u"misc", 0xffffffffu, u""}));
    EXPECT_EQ(list.matches[2], (CFreeDBMatch{u".foo", 0x1u, u"x"}));
}

TEST(FreeDBProtocol, ReadReplyStatus) {
    using F = EFreeDBReplyFailure;
    struct SCase {
        const char16_t* reply;
        EFreeDBClient client;
        int result;
        F failure;
        int serverCode;
    };
    // The status decides first: 210 needs a record that parses, and 210 without a line break has
    // none. Codes such as 200 and 403 become server errors here, although a query reads 200 as a
    // match and 403 as invalid. Text without a number gives InvalidReply for the main program and
    // NoStatusCode for the cover editor.
    const SCase cases[] = {
        {u"210 rock 10034e02\r\nDTITLE=A / B\r\n.\r\n", EFreeDBClient::MainProgram, 1, F::None, 0},
        {u"210 rock 10034e02\nDTITLE=A / B\n.\n", EFreeDBClient::CoverEditor, 1, F::None, 0},
        {u"210 rock 10034e02", EFreeDBClient::MainProgram, -1, F::InvalidReply, 0},
        {u"403 Database entry is corrupt.\r\n", EFreeDBClient::MainProgram, -1, F::ServerError,
         403},
        {u"401 No such CD entry.\r\n", EFreeDBClient::CoverEditor, -1, F::ServerError, 401},
        {u"200 x\r\n", EFreeDBClient::MainProgram, -1, F::ServerError, 200},
        {u"", EFreeDBClient::MainProgram, -1, F::InvalidReply, 0},
        {u"garbage\r\n", EFreeDBClient::MainProgram, -1, F::InvalidReply, 0},
        {u"garbage\r\n", EFreeDBClient::CoverEditor, -1, F::NoStatusCode, 0},
    };
    for (const SCase& c : cases) {
        const CFreeDBReadReply reply = parseFreeDBReadReply(c.reply, {c.client, false, u""});
        const std::u16string text = c.reply;
        const std::string shown(text.begin(), text.end());
        EXPECT_EQ(reply.result, c.result) << shown;
        // A record must be present exactly when the result is 1, so callers can rely on either.
        EXPECT_EQ(reply.record.has_value(), c.result == 1) << shown;
        EXPECT_EQ(reply.failure, c.failure) << shown;
        EXPECT_EQ(reply.serverCode, c.serverCode) << shown;
    }
}

TEST(FreeDBProtocol, DiscRecordLines) {
    const std::u16string reply =
        u"210 rock 10034e02 CD database entry follows (until terminating `.')\r\n"
        u"# xmcd\r\n"
        u"# DTITLE=Comment / Ignored\r\n"
        u"  dtitle =  Some Artist / Some Album \r\n"
        u"DYEAR=1999\r\n"
        u"DGENRE=Rock\n"
        u"TTITLE2=Artist / Very long ti\r\n"
        u"TTITLE2=tle\r\n"
        u"TTITLE3=Plain title\r\n"
        u"TTITLE-1=negative\r\n"
        u"TTITLE100=beyond any disc\r\n"
        u"=no key\r\n"
        u"no equals sign\r\n"
        u"EXTD=ignored\r\n"
        u".\r\n"
        u"TTITLE4=after the end\r\n";
    const auto record = parseFreeDBDiscRecord(reply, {EFreeDBClient::MainProgram, false, u""});
    ASSERT_TRUE(record);
    // The value comes from the "dtitle" line, so case and the blanks around key and value do not
    // count. The "# DTITLE" line must not have been taken for it.
    EXPECT_EQ(record->albumArtist, u"Some Artist");
    EXPECT_EQ(record->albumTitle, u"Some Album");
    EXPECT_EQ(record->year, u"1999");
    EXPECT_EQ(record->genre, u"Rock");
    // Track 3 is the highest accepted number, hence four entries. The numbers -1 and 100 add none,
    // and neither does the TTITLE4 line behind the list end.
    ASSERT_EQ(record->tracks.size(), 4u);
    // Tracks 0 and 1 have no line of their own and are there only to keep index and track number
    // equal. They stay wholly empty, without the album's year or genre.
    EXPECT_EQ(record->tracks[0], CFreeDBTrackRecord{});
    EXPECT_EQ(record->tracks[1], CFreeDBTrackRecord{});
    // The two TTITLE2 lines are joined to "Artist / Very long title" and split into artist and
    // title. The year and genre are those of the album.
    EXPECT_EQ(record->tracks[2],
              (CFreeDBTrackRecord{u"Very long title", u"1999", u"Artist", u"Rock"}));
    // A track title without the separator leaves the track's artist empty; the album artist is not
    // filled in.
    EXPECT_EQ(record->tracks[3], (CFreeDBTrackRecord{u"Plain title", u"1999", u"", u"Rock"}));
}

TEST(FreeDBProtocol, DiscRecordRulesOfEachClient) {
    // A DTITLE without the separator, a second DTITLE replacing the first, LF-only lines.
    const std::u16string reply =
        u"210 misc 1\nDTITLE=Old / Older\nDTITLE=Various\nTTITLE0=x\nTTITLE 1=y\nTTITLE=z\n"
        u"TTITLE01=w\n";
    const auto main = parseFreeDBDiscRecord(reply, {EFreeDBClient::MainProgram, false, u""});
    const auto cover = parseFreeDBDiscRecord(reply, {EFreeDBClient::CoverEditor, false, u""});
    ASSERT_TRUE(main && cover);
    // Both clients must agree on the album fields, so one loop checks both records.
    for (const auto* record : {&*main, &*cover}) {
        EXPECT_EQ(record->albumArtist, u"Old");  // an empty artist does not replace
        EXPECT_EQ(record->albumTitle, u"Various");
    }
    // Main program: "TTITLE 1" and "TTITLE01" are 1 as strtol reads them, "TTITLE" alone is 0.
    ASSERT_EQ(main->tracks.size(), 2u);
    // "TTITLE0=x" and the later "TTITLE=z" meet in track 0, and their texts are joined in the
    // order of the lines.
    EXPECT_EQ(main->tracks[0].title, u"xz");
    EXPECT_EQ(main->tracks[1].title, u"yw");
    // Cover editor: the number must be all digits.
    ASSERT_EQ(cover->tracks.size(), 2u);
    // Only "TTITLE0" counts for track 0, as "TTITLE" has no digits, so the "z" is missing.
    EXPECT_EQ(cover->tracks[0].title, u"x");
    // "TTITLE01" is all digits and gives track 1, while the blank in "TTITLE 1" rules that line
    // out, so the "y" is missing.
    EXPECT_EQ(cover->tracks[1].title, u"w");
    // Trimming: the main program trims all white space, the cover editor blanks and tabs.
    const std::u16string vt = u"210 x\nDYEAR=\v2001\v\n";
    EXPECT_EQ(parseFreeDBDiscRecord(vt, {EFreeDBClient::MainProgram, false, u""})->year, u"2001");
    EXPECT_EQ(parseFreeDBDiscRecord(vt, {EFreeDBClient::CoverEditor, false, u""})->year,
              u"\v2001\v");
    // The cover editor copies no album year or genre into the tracks.
    const std::u16string yearFirst = u"210 x\nDYEAR=2001\nDGENRE=Jazz\nTTITLE0=t\n";
    // DYEAR and DGENRE stand before the track line, so the empty fields cannot come from the order
    // of the lines.
    EXPECT_EQ(parseFreeDBDiscRecord(yearFirst, {EFreeDBClient::CoverEditor, false, u""})->tracks[0],
              (CFreeDBTrackRecord{u"t", u"", u"", u""}));
}

TEST(FreeDBProtocol, HiddenTrackMovesTheRecordsTracks) {
    const std::u16string reply =
        u"210 rock 1\r\nDYEAR=2003\r\nDGENRE=Pop\r\nTTITLE0=One\r\nTTITLE1=Two\r\n.\r\n";
    const SFreeDBRecordOptions hidden{EFreeDBClient::MainProgram, true, u"Hidden Track"};
    const auto record = parseFreeDBDiscRecord(reply, hidden);
    ASSERT_TRUE(record);
    // Two titles in the reply and one hidden track make three entries, with each title of the
    // reply one place further on.
    ASSERT_EQ(record->tracks.size(), 3u);
    // The title comes from the options, and the year and genre from the album, as for the other
    // tracks of the main program.
    EXPECT_EQ(record->tracks[0], (CFreeDBTrackRecord{u"Hidden Track", u"2003", u"", u"Pop"}));
    EXPECT_EQ(record->tracks[1].title, u"One");
    EXPECT_EQ(record->tracks[2].title, u"Two");
    // Without tracks no hidden track is added.
    EXPECT_TRUE(parseFreeDBDiscRecord(u"210 x\r\nDTITLE=A / B\r\n.\r\n", hidden)->tracks.empty());
}

TEST(FreeDBProtocol, SimilarMatches) {
    struct SCase {
        const char16_t* first;
        const char16_t* second;
        bool similar;
    };
    // The lengths explain the results. "blueharbour" and "blueharbourlive" give 11 / 15 = 0.73,
    // and one contains the other. With the edition text it is 11 / 24 = 0.46, below the range.
    // "blue" and "harbour" give 0.57, but neither contains the other. Titles of punctuation only
    // are empty after normalising. The last case shows that letters outside ASCII are folded as
    // well.
    const SCase cases[] = {
        {u"Artist / Blue Harbour", u"Artist / Blue Harbour Live", true},
        {u"Artist / Blue Harbour", u"Other / BLUE-HARBOUR!", true},
        {u"Artist / Blue Harbour", u"Artist / Blue Harbour (Deluxe Edition)", false},
        {u"Artist / Blue", u"Artist / Harbour", false},
        {u"Artist / ...", u"Other / !!!", false},
        {u"Artist / ", u"Artist / Blue", false},
        {u"Blue Harbour", u"X / blue harbour", true},
        {u"A / \u00c4rger 2", u"B / \u00e4rger2", true},
    };
    for (const SCase& c : cases) {
        const CFreeDBMatch a{u"rock", 1, c.first};
        const CFreeDBMatch b{u"rock", 2, c.second};
        const std::u16string shown = std::u16string(c.first) + u" | " + c.second;
        EXPECT_EQ(areFreeDBMatchesSimilar(a, b), c.similar)
            << std::string(shown.begin(), shown.end());
        // Swapping the arguments turns the ratio into its inverse, and 0.5..2 is symmetric under
        // that, so the answer must stay the same.
        EXPECT_EQ(areFreeDBMatchesSimilar(b, a), c.similar);
    }
    EXPECT_EQ(normalizeFreeDBTitle(u"Artist / Blue Harbour"), u"blueharbour");
    const std::vector<CFreeDBMatch> all = {{u"a", 1, u"X / Blue Harbour"},
                                           {u"b", 2, u"X / Blue Harbour Live"},
                                           {u"c", 3, u"Y / blue harbour"}};
    EXPECT_TRUE(areFreeDBMatchesSimilar(all));
    std::vector<CFreeDBMatch> mixed = all;
    // "harbourblue" has the same length as "blueharbour", so the ratio is 1, but neither contains
    // the other. One such pair is enough to fail the whole list.
    mixed.push_back({u"d", 4, u"X / Harbour Blue"});
    EXPECT_FALSE(areFreeDBMatchesSimilar(mixed));
}

}  // namespace
