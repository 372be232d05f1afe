#pragma once
// What the CD-database clients put on the wire and how they read the replies: the disc
// identity from the table of contents, the query and read request bodies, and the
// classification of query and read replies. No I/O: the clients carry the bodies over HTTP.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "freedb/protocol/FreeDBDiscRecord.h"
#include "freedb/protocol/FreeDBMatch.h"
#include "freedb/protocol/FreeDBReplyText.h"

// One track of the disc as the engine reports it, in frames (75 per second).
struct CFreeDBTocTrack {
    std::int32_t start = 0;
    std::int32_t length = 0;
    std::int32_t pregap = 0;  // used for the first counted track only
};

struct CFreeDBToc {
    std::vector<CFreeDBTocTrack> tracks;
    // Main program: the disc presents audio before track 1 as an extra track 0, which is not
    // counted; its length is the lead-in of the identity's first track.
    bool hiddenTrackZero = false;
};

// The identity of a disc and what its query sends.
struct SFreeDBDiscIdentity {
    std::uint32_t discId = 0;
    std::int32_t trackCount = 0;
    std::vector<std::int32_t> offsets;  // of the counted tracks, as the query sends them
    std::int32_t totalSeconds = 0;
};

// The identity of the disc for the client; no value without a counted track or for a table
// whose frame positions are negative or do not fit the arithmetic.
std::optional<SFreeDBDiscIdentity> computeFreeDBIdentity(const CFreeDBToc& toc,
                                                         EFreeDBClient client);

// "cmd" values.
std::string freedbQueryCommand(const SFreeDBDiscIdentity& identity);
// The category comes from the server: it is percent-encoded so that it cannot add fields or
// blanks to the form (a plain word stays as it is).
std::string freedbReadCommand(const CFreeDBMatch& match);

// "hello" value: "anon+anon+" + client name + "+" + version, both as given.
std::string freedbHelloField(std::string_view clientName, std::string_view clientVersion);
// The main program's client name and version: the long name with ASCII letters and digits
// only, the version text with ASCII letters, digits and ".".
std::string freedbMainClientName(std::u16string_view longName);
std::string freedbMainClientVersion(std::u16string_view versionText);

// The form fields in the order they are sent: "cmd", "hello", "proto" ("6"), and their body
// joined with "=" and "&"; the values stand as they are (their "+" are the command's blanks).
struct SFreeDBFormField {
    std::string name;
    std::string value;
};
std::vector<SFreeDBFormField> freedbRequestFields(std::string_view command, std::string_view hello);
std::string freedbRequestBody(std::string_view command, std::string_view hello);

// Percent-encodes every byte of the UTF-8 form but ASCII letters, digits and "-._~".
std::string freedbPercentEncode(std::u16string_view text);

inline constexpr const char* kFreeDBRequestPath = "/~cddb/cddb.cgi";

// Why a reply failed; each client shows its own message for each.
enum class EFreeDBReplyFailure {
    None,
    InvalidReply,  // unknown status, or a list, match or record that does not parse
    ServerError,   // the server's error code is in serverCode
    EmptyReply,    // cover editor: nothing received
    NoStatusCode,  // cover editor: the reply does not begin with a digit
};

// Query result kinds, shared by both clients.
inline constexpr int kFreeDBQueryFailed = -1;
inline constexpr int kFreeDBQueryNotRun = 0;
inline constexpr int kFreeDBQueryNoMatch = 1;
inline constexpr int kFreeDBQueryExact = 2;
inline constexpr int kFreeDBQueryInexact = 3;

struct CFreeDBQueryReply {
    int kind = kFreeDBQueryFailed;
    std::vector<CFreeDBMatch> matches;
    EFreeDBReplyFailure failure = EFreeDBReplyFailure::InvalidReply;
    int serverCode = 0;
};

// 200 one exact match on the status line, 202 no match, 210 exact and 211 inexact matches
// in a list ending with "."; 201, 203-209 and 212-299 server errors; anything else invalid.
CFreeDBQueryReply parseFreeDBQueryReply(std::u16string_view reply, EFreeDBClient client);

struct CFreeDBReadReply {
    int result = -1;  // 1 with a record
    std::optional<CFreeDBDiscRecord> record;
    EFreeDBReplyFailure failure = EFreeDBReplyFailure::InvalidReply;
    int serverCode = 0;
};

// 210 carries the record; every other status code is a server error with that code. A reply
// that begins with no number is invalid.
CFreeDBReadReply parseFreeDBReadReply(std::u16string_view reply,
                                      const SFreeDBRecordOptions& options);
