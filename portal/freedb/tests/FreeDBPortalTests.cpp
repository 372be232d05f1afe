/*
 * Checks the portal against independent implementations and a local test server. Disc ids are
 * compared with those libdiscid computes in a Python process, and logged request bodies are
 * decoded by Python's parse_qs, so the code's own arithmetic and escaping are not their own
 * yardstick. The fixture points the server setting at the test server, whose scenario fixes the
 * HTTP status and body for query and read; the tests then compare parsed answers or error texts.
 * They need /usr/bin/python3 with the libdiscid module.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kelvad/rip/tests/support/CddbTestServer.h"
#include "portal/PortalException.h"
#include "portal/PortalSettings.h"
#include "portal/freedb/FreeDBPortal.h"
#include "vanto/core/URI.h"

namespace {

using portal::freedb::CFreeDB;
using portal::freedb::CQuery;

// The arguments of one addTrack call, in frames, so that one table feeds both CQuery and the
// reference computation.
struct STrackRow {
    std::int64_t start, offset, length;
};

// What python3-libdiscid computes for the same table: the first track at its frame offset,
// later ones 150 frames on, the lead-out after the last track.
std::string libdiscidId(const std::vector<STrackRow>& tracks) {
    std::string offsets;
    std::int64_t last = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // Repeats the frame layout of computeDiscId; only the id formula is left to libdiscid. The
        // first table of the test becomes put(1, 3, 45150, [150,15150,30150]): first track, last
        // track, lead-out and offsets.
        const std::int64_t frame = tracks[i].start + (i == 0 ? tracks[0].offset : 150);
        offsets += (i ? "," : "") + std::to_string(frame);
        last = frame + tracks[i].length;
    }
    const std::string script = "import libdiscid; print(libdiscid.put(1, " +
                               std::to_string(tracks.size()) + ", " + std::to_string(last) + ", [" +
                               offsets + "]).freedb_id)";
    // Single quotes pass the script through the shell unchanged, which works as long as the script
    // itself contains none.
    const std::string command = "/usr/bin/python3 -c '" + script + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    char line[64] = {};
    // If Python or the module is lacking, nothing is read and the id stays empty. That never
    // equals the eight digits of hexId, so the test fails instead of passing unnoticed.
    const bool read = pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr;
    if (pipe != nullptr) {
        ::pclose(pipe);
    }
    std::string id = read ? line : "";
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) {
        id.pop_back();
    }
    return id;
}

std::string hexId(std::uint32_t id) {
    char text[16];
    // Padded to eight digits, as an id with a small top byte would otherwise lose its leading
    // zero: 0x0C025803 has to read 0c025803.
    std::snprintf(text, sizeof text, "%08x", id);
    return text;
}

TEST(FreeDBQuery, DiscIdsAgreeWithLibdiscid) {
    // The last table is chosen for rounding: it runs from frame 182 to 300163, where rounding both
    // ends down gives 4002 - 2 = 4000 seconds, but rounding their difference gives 3999. An id
    // built from the difference would not agree with libdiscid.
    const std::vector<std::vector<STrackRow>> discs{
        {{0, 150, 15000}, {15000, 150, 15000}, {30000, 150, 15000}},
        {{0, 150, 22143}},
        {{0, 150, 17512},
         {17512, 150, 20001},
         {37513, 150, 18444},
         {55957, 150, 31022},
         {86979, 150, 12777}},
        {{0, 182, 300000}, {299968, 150, 45}},
    };
    for (const auto& disc : discs) {
        const auto query = vanto::newObject<CQuery>();
        for (const STrackRow& track : disc) {
            query->addTrack(track.start, track.offset, track.length);
        }
        EXPECT_EQ(hexId(query->computeDiscId()), libdiscidId(disc));
    }
    const auto part = vanto::newObject<CQuery>();
    for (const STrackRow& track : discs[0]) {
        part->addTrack(track.start, track.offset, track.length);
    }
    // A literal value, which checks the formula without the Python process.
    EXPECT_EQ(part->computeDiscId(), 0x0C025803u);
    // getCommand computes the id a second time. If the frame offsets were not cleared first, the
    // count would read 6 and the offsets would appear twice.
    EXPECT_EQ(part->getCommand().toStdString(), "cddb query 0c025803 3 150 15150 30150 600");
    EXPECT_EQ(part->getTotalSeconds(), 600);

    // Without tracks the command still has its form: the marker id, a count of 0, no offsets and 0
    // seconds.
    const auto none = vanto::newObject<CQuery>();
    EXPECT_EQ(none->getCommand().toStdString(), "cddb query ffffffff 0 0");
}

TEST(FreeDBQuery, FormEscapingKeepsEveryValueOneField) {
    EXPECT_EQ(portal::freedb::formEscape(u"cddb read rock 0c025803"), "cddb+read+rock+0c025803");
    // "&" and "=" within a value must come out as %26 and %3D, or the receiver would read further
    // fields.
    EXPECT_EQ(portal::freedb::formEscape(u"anon anon a&b=c 1.0"), "anon+anon+a%26b%3Dc+1.0");
    // The umlaut is two bytes in UTF-8, C3 and B6, hence two escapes. A real plus sign needs %2B
    // because a bare one stands for a blank.
    EXPECT_EQ(portal::freedb::formEscape(vanto::String::fromUTF8Bytes("Björk+")), "Bj%C3%B6rk%2B");
}

// The fields of a logged request body as Python's parse_qs reads them, as JSON.
std::string parsedFields(const std::string& logLine) {
    // The script keeps to double quotes because the shell command puts it in single ones.
    // keep_blank_values lets an empty field show up, and sort_keys fixes the order cmd, hello,
    // proto that the expected texts rely on.
    const std::string script =
        "import json, sys, urllib.parse; "
        "body = json.loads(sys.stdin.read())[\"body\"]; "
        "print(json.dumps(urllib.parse.parse_qs(body, keep_blank_values=True), sort_keys=True))";
    const std::string file = std::filesystem::temp_directory_path() / "cddb-line.json";
    // The unnamed stream is closed at the end of this statement, so the whole line is written
    // before Python opens the file. Going through a file spares quoting the JSON for the shell.
    std::ofstream(file) << logLine;
    const std::string command = "/usr/bin/python3 -c '" + script + "' < '" + file + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    // fgets delivers at most 511 characters at a time, so longer output is joined piece by piece.
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    if (pipe != nullptr) {
        ::pclose(pipe);
    }
    // pclose has waited for the Python process, so nothing reads the file any more.
    std::filesystem::remove(file);
    if (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

// Builds the JSON for the test server, with one HTTP status and body for queries and one for
// reads. The read part defaults to 200 with an empty body, for tests that only send queries.
std::string scenario(int queryStatus, const std::string& queryBody, int readStatus = 200,
                     const std::string& readBody = "") {
    // Escapes line feed, carriage return, quote and backslash, which covers the bodies used here;
    // another control character would pass through raw and make the JSON invalid.
    const auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (const char c : text) {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '"' || c == '\\') {
                out += std::string("\\") + c;
            } else {
                out += c;
            }
        }
        return out + "\"";
    };
    return R"({"query": {"status": )" + std::to_string(queryStatus) + R"(, "body": )" +
           quoted(queryBody) + R"(}, "read": {"status": )" + std::to_string(readStatus) +
           R"(, "body": )" + quoted(readBody) + "}}";
}

class FreeDBPortal : public testing::Test {
protected:
    void SetUp() override {
        // Written anew for each test, since the port belongs to this test's own server and one
        // test empties the setting.
        portal::writePortalSetting(
            portal::kSettingFreeDBServer,
            vanto::String::fromUTF8Bytes("127.0.0.1:" + std::to_string(server.Port())));
        freedb = vanto::newObject<CFreeDB>();
        query = freedb->createQuery();
        // The same table as the first disc above, so each query of the fixture asks for 0c025803
        // with 3 tracks and 600 seconds.
        query->addTrack(0, 150, 15000);
        query->addTrack(15000, 150, 15000);
        query->addTrack(30000, 150, 15000);
    }

    // Turns the outcome of a call into one comparable text. Portal errors keep their code and
    // title, as in "portal 102 title: message"; other vanto errors give only the first line of
    // their message. An exception of another type is not caught here and fails the test.
    std::string errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const portal::CPortalException& error) {
            return "portal " + std::to_string(error.getCode()) + " " +
                   error.getTitle().toStdString() + ": " + error.getMessage().toStdString();
        } catch (const vanto::CException& error) {
            // The HTTP client adds the body after the reader's message.
            const std::string message = error.getMessage().toStdString();
            return message.substr(0, message.find('\n'));
        }
        return "no error";
    }

    // Declared before the portal, so the server is constructed first and destroyed last.
    riptest::CCddbTestServer server;
    vanto::P<CFreeDB> freedb;
    vanto::P<portal::freedb::IQuery> query;
};

TEST_F(FreeDBPortal, SendsCommandHelloAndProtoAsThreeFields) {
    // The CDDB codes 202 and 401 both arrive with HTTP 200, so neither call raises.
    server.SetScenario(scenario(200, "202 No match for disc ID 0c025803.\r\n", 200,
                                "401 rock 0c025803 No such CD entry.\r\n"));
    freedb->setParam(portal::kParamClientName, u"My Client");
    freedb->setParam(portal::kParamClientVersion, u"1.0");
    EXPECT_EQ(freedb->query(*query)->getStatus(), 202);
    // Parameters are read at each post, so the second request carries the new name while the
    // version stays 1.0.
    freedb->setParam(portal::kParamClientName, u"a&b=c");
    freedb->read(u"0c025803", u"rock");
    const std::vector<std::string> requests = server.Requests();
    // Ends the test on any other count, as the lines below index both entries.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].find(R"("path": "/cgi-bin/cddb.cgi")"), std::string::npos);
    EXPECT_EQ(parsedFields(requests[0]),
              R"({"cmd": ["cddb query 0c025803 3 150 15150 30150 600"], )"
              R"("hello": ["anon anon MyClient 1.0"], "proto": ["6"]})");
    EXPECT_EQ(parsedFields(requests[1]),
              R"({"cmd": ["cddb read rock 0c025803"], "hello": ["anon anon a&b=c 1.0"], )"
              R"("proto": ["6"]})");
}

TEST_F(FreeDBPortal, QueryAnswersGiveTheirMatches) {
    struct Row {
        int httpStatus;
        std::string body;
        std::string expected;  // status and matches, or the error
    };
    // The 210 list shows three rules: the last " / " separates artist and title, a line that does
    // not fit is passed over, and nothing after "." is read, so the jazz line is missing. The 211
    // answer lists a match too, but only its status is reported. The body of the 500 answer would
    // parse, yet the HTTP status wins.
    const std::vector<Row> rows{
        {200, "200 rock 0c025803 The Lanterns / Harbour Lights\r\n",
         "200: rock 0c025803 The Lanterns | Harbour Lights;"},
        {200,
         "210 Found exact matches, list follows (until terminating `.')\r\n"
         "rock 0c025803 The Lanterns / Harbour Lights\r\n"
         "misc 0c025803 Various-Artists / Best Of / Vol 2\r\n"
         "not a match line\r\n"
         ".\r\n"
         "jazz 0c025803 After / The End\r\n",
         "210: rock 0c025803 The Lanterns | Harbour Lights;misc 0c025803 Various-Artists / Best "
         "Of | Vol 2;"},
        {200, "211 Found inexact matches\r\nrock 0c025803 A / B\r\n.\r\n", "211: "},
        {200, "202 No match\r\n", "202: "},
        {200, "", "Could not parse empty result."},
        {200, "no status\r\n", "Could not parse status line."},
        {200, "200 garbage\r\n", "Could not parse album."},
        {500, "200 rock 0c025803 An / Error Page\r\n",
         "portal 102 portal.freedb.exception: The CD database answered with HTTP status 500."},
    };
    for (const Row& row : rows) {
        server.SetScenario(scenario(row.httpStatus, row.body));
        std::string got;
        // The getters run inside the action as well, so an error at any step is caught and got is
        // then not compared.
        const std::string error = errorOf([&] {
            const auto response = freedb->query(*query);
            got = std::to_string(response->getStatus()) + ": ";
            for (std::int32_t i = 0; i < response->getCount(); ++i) {
                const auto result = response->getResult(i);
                got += result->getCategory().toStdString() + " " +
                       result->getDiscId().toStdString() + " " + result->getArtist().toStdString() +
                       " | " + result->getTitle().toStdString() + ";";
            }
        });
        EXPECT_EQ(error == "no error" ? got : error, row.expected) << row.body;
    }
}

TEST_F(FreeDBPortal, ReadAnswersGiveYearGenreAndTracks) {
    // Each title line covers one case: a split title, one without artist, one continued on a
    // second line after its trailing blank is trimmed, and one whose slash ends the first line, so
    // that the second line becomes the title. EXTD closes the track block and stores track 3.
    const std::string record =
        "210 rock 0c025803 CD database entry follows (until terminating `.')\r\n"
        "# xmcd\r\n"
        "DISCID=0c025803\r\n"
        "DTITLE=The Lanterns / Harbour Lights\r\n"
        "DYEAR=0\r\n"
        "DGENRE=Folk Rock\r\n"
        "TTITLE0=Artist / Song\r\n"
        "TTITLE1=Song\r\n"
        "TTITLE2=Long Na \r\n"
        "TTITLE2=me\r\n"
        "TTITLE3=Guest /\r\n"
        "TTITLE3=Duet\r\n"
        "EXTD=\r\n"
        "PLAYORDER=\r\n"
        ".\r\n";
    // The query part can stay empty, as this test only sends reads.
    server.SetScenario(scenario(200, "", 200, record));
    const auto read = freedb->read(u"0c025803", u"rock");
    EXPECT_EQ(read->getYear().toStdString(), "");
    EXPECT_EQ(read->getGenre().toStdString(), "Folk Rock");
    std::vector<std::string> tracks;
    for (std::int32_t i = 0; i < read->getTrackCount(); ++i) {
        tracks.push_back(read->getTrackArtist(i).toStdString() + " | " +
                         read->getTrackTitle(i).toStdString());
    }
    EXPECT_EQ(tracks, (std::vector<std::string>{"Artist | Song", " | Song", " | Long Name",
                                                "Guest | Duet"}));

    struct Row {
        std::string body;
        std::string expected;
    };
    // A 401 answer is no error. "210" ends where the blank after the status is due. In "DYEAR
    // 1999" the digits end the key and are consumed, so the line end stands where "=" is expected.
    const std::vector<Row> rows{
        {"401 rock 0c025803 No such CD entry in database.\r\n", "no error"},
        {"210", "unexpected end of stream"},
        {"210 rock 0c025803 entry\r\nDYEAR 1999\r\n", "unexpected character"},
    };
    for (const Row& row : rows) {
        server.SetScenario(scenario(200, "", 200, row.body));
        EXPECT_EQ(errorOf([&] { freedb->read(u"0c025803", u"rock"); }), row.expected) << row.body;
    }
    // An HTTP error raises before the caller gets a response, unlike the 401 above, which is a
    // CDDB status within an HTTP 200 answer.
    server.SetScenario(scenario(200, "", 404, "not here"));
    EXPECT_EQ(errorOf([&] { freedb->read(u"0c025803", u"rock"); }),
              "portal 102 portal.freedb.exception: The CD database answered with HTTP status 404.");
}

TEST_F(FreeDBPortal, NothingIsSentWithoutAServerAndTheProviderServesItsWebHost) {
    portal::writePortalSetting(portal::kSettingFreeDBServer, u"");
    EXPECT_EQ(errorOf([&] { freedb->query(*query); }),
              "portal 102 portal.freedb.exception: No CD-database server is set.");
    // The error alone would not prove that nothing was sent; the fixture's server is still running
    // and its log has to be empty.
    EXPECT_TRUE(server.Requests().empty());
    const auto provider = vanto::newObject<portal::freedb::CPortalProvider>();
    EXPECT_EQ(provider->getName().toStdString(), "FreeDB");
    // Asked before the web host is written; the same provider accepts that host afterwards, which
    // shows that the setting is not cached.
    EXPECT_FALSE(provider->canHandle(vanto::CURI(vanto::String(u"http://cddb.example/"))));
    portal::writePortalSetting(portal::kSettingFreeDBWebHost, u"cddb.example");
    // Another scheme, capital letters in the host and a path must not keep the address from
    // matching.
    EXPECT_TRUE(provider->canHandle(vanto::CURI(vanto::String(u"HTTPS://CDDB.example/x"))));
    EXPECT_EQ(provider->createPortal()->getName().toStdString(), "FreeDB");
}

}  // namespace
