/*
 * Computes a disc's identity from its track table, builds the request texts from it and sorts the
 * replies into results or failures. A lookup goes from computeFreeDBIdentity to freedbQueryCommand
 * and freedbRequestBody; a match from parseFreeDBQueryReply can then feed freedbReadCommand, whose
 * reply goes to parseFreeDBReadReply. The client value selects differences in hidden tracks, total
 * time and status reading. The functions share no state, and failures come back as empty optionals
 * or failure codes.
 */
#include "freedb/protocol/FreeDBProtocol.h"

#include <cstdio>
#include <limits>

#include "vanto/core/String.h"

namespace {

constexpr std::int64_t kFramesPerSecond = 75;
constexpr std::int64_t kLeadIn = 150;

bool isAsciiAlnum(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

// Adds the decimal digits, so 248 gives 2 + 4 + 8 = 14. A negative value would give 0;
// computeFreeDBIdentity refuses negative positions before it gets here.
std::int64_t digitSum(std::int64_t value) {
    std::int64_t sum = 0;
    for (; value > 0; value /= 10)
        sum += value % 10;
    return sum;
}

std::string hex8(std::uint32_t value) {
    // Eight hexadecimal digits and the terminating null fill the buffer exactly.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

bool isServerErrorOfQuery(int code) {
    return code == 201 || (code >= 203 && code <= 209) || (code >= 212 && code <= 299);
}

// Leading digits as the main program's client reads them (white space and a sign first).
bool beginsWithNumber(std::u16string_view reply) {
    std::size_t pos = 0;
    while (pos < reply.size() &&
           (reply[pos] == u' ' || (reply[pos] >= u'\t' && reply[pos] <= u'\r'))) {
        ++pos;
    }
    if (pos < reply.size() && (reply[pos] == u'+' || reply[pos] == u'-'))
        ++pos;
    return pos < reply.size() && reply[pos] >= u'0' && reply[pos] <= u'9';
}

// Reads up to the "." line or the end of the text, so a list without its end mark is accepted, and
// so is an empty one. On a bad line the matches read before it are still in the vector; the caller
// clears them.
bool parseMatchList(std::u16string_view reply, std::vector<CFreeDBMatch>& matches) {
    CFreeDBLineReader lines(reply);
    if (!lines.hasBody())
        return false;
    while (!lines.atEnd() && !lines.atListEnd()) {
        auto match = parseFreeDBMatchLine(lines.next());
        if (!match)
            return false;
        matches.push_back(std::move(*match));
    }
    return true;
}

}  // namespace

std::optional<SFreeDBDiscIdentity> computeFreeDBIdentity(const CFreeDBToc& toc,
                                                         EFreeDBClient client) {
    // The flag counts for the main program only. With it, track 0 is skipped below and at least
    // one further track is needed.
    const bool hidden = client == EFreeDBClient::MainProgram && toc.hiddenTrackZero;
    const std::size_t first = hidden ? 1 : 0;
    if (toc.tracks.size() <= first)
        return std::nullopt;
    // Checks the uncounted track 0 as well, since its length can become the identity's lead-in.
    for (const CFreeDBTocTrack& track : toc.tracks) {
        if (track.start < 0 || track.length < 0 || track.pregap < 0)
            return std::nullopt;
    }
    // Offsets of the identity and of the query differ only in the first counted track's
    // lead-in when a hidden track is present.
    const std::int64_t identityLeadIn = hidden ? toc.tracks[0].length : toc.tracks[first].pregap;
    const std::int64_t queryLeadIn = toc.tracks[first].pregap;
    std::int64_t sum = 0;
    std::vector<std::int64_t> offsets;
    std::int64_t identityFirst = 0;
    std::int64_t identityLast = 0;
    for (std::size_t i = first; i < toc.tracks.size(); ++i) {
        const std::int64_t start = toc.tracks[i].start;
        // Only the first counted track brings its own lead-in; later ones get the fixed 150
        // frames. The sum is made in 64 bits, so it cannot overflow before the range test below.
        const std::int64_t identityOffset = start + (i == first ? identityLeadIn : kLeadIn);
        sum += digitSum(identityOffset / kFramesPerSecond);
        if (i == first)
            identityFirst = identityOffset;
        identityLast = identityOffset;
        offsets.push_back(start + (i == first ? queryLeadIn : kLeadIn));
    }
    const std::int64_t lastLength = toc.tracks.back().length;
    const std::int64_t identityLeadOut = identityLast + lastLength;
    const std::int64_t queryLeadOut = offsets.back() + lastLength;
    // Both lead-outs are tested because a hidden track can make them differ when it is followed by
    // a single counted track: the first track is then also the last.
    if (queryLeadOut > std::numeric_limits<std::int32_t>::max() ||
        identityLeadOut > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    // Each position is cut to whole seconds before the subtraction, and the order matters. With a
    // first offset of 182 and a lead-out of 55150 this gives 735 - 2 = 733, while dividing the
    // difference would give 732.
    const std::int64_t seconds =
        identityLeadOut / kFramesPerSecond - identityFirst / kFramesPerSecond;
    const auto count = static_cast<std::int64_t>(offsets.size());
    SFreeDBDiscIdentity identity;
    // The digit sum fills the top byte, the seconds the middle and the track count the low byte.
    // Offsets 150 and 18600 are 2 and 248 seconds, so the sum is 2 + 14 = 16 (0x10). A lead-out of
    // 63600 gives 848 - 2 = 846 (0x34e), and two tracks complete 0x10034e02.
    identity.discId = static_cast<std::uint32_t>(((sum % 255) << 24) | (seconds << 8) | count);
    identity.trackCount = static_cast<std::int32_t>(count);
    for (const std::int64_t offset : offsets) {
        identity.offsets.push_back(static_cast<std::int32_t>(offset));
    }
    // The main program sends the time up to the lead-out, and the cover editor the time from the
    // first offset to it: 848 against 846 seconds for offsets 150 and 18600 with a lead-out of
    // 63600. The identity itself does not use this value.
    identity.totalSeconds = static_cast<std::int32_t>(
        client == EFreeDBClient::MainProgram ? queryLeadOut / kFramesPerSecond
                                             : (queryLeadOut - offsets.front()) / kFramesPerSecond);
    return identity;
}

std::string freedbQueryCommand(const SFreeDBDiscIdentity& identity) {
    std::string command =
        "cddb+query+" + hex8(identity.discId) + "+" + std::to_string(identity.trackCount) + "+";
    for (const std::int32_t offset : identity.offsets)
        command += std::to_string(offset) + "+";
    return command + std::to_string(identity.totalSeconds);
}

std::string freedbReadCommand(const CFreeDBMatch& match) {
    return "cddb+read+" + freedbPercentEncode(match.category) + "+" + hex8(match.discId);
}

std::string freedbHelloField(std::string_view clientName, std::string_view clientVersion) {
    std::string hello = "anon+anon+";
    hello += clientName;
    hello += '+';
    hello += clientVersion;
    return hello;
}

std::string freedbMainClientName(std::u16string_view longName) {
    std::string name;
    for (const char16_t c : longName) {
        // Only ASCII passes the test, so the narrowing to char loses nothing.
        if (isAsciiAlnum(c))
            name += static_cast<char>(c);
    }
    return name;
}

std::string freedbMainClientVersion(std::u16string_view versionText) {
    std::string version;
    for (const char16_t c : versionText) {
        if (isAsciiAlnum(c) || c == u'.')
            version += static_cast<char>(c);
    }
    return version;
}

std::vector<SFreeDBFormField> freedbRequestFields(std::string_view command,
                                                  std::string_view hello) {
    return {{"cmd", std::string(command)}, {"hello", std::string(hello)}, {"proto", "6"}};
}

std::string freedbRequestBody(std::string_view command, std::string_view hello) {
    std::string body;
    for (const SFreeDBFormField& field : freedbRequestFields(command, hello)) {
        if (!body.empty())
            body += '&';
        // Nothing is escaped at this point, so an "&" or "=" inside a value must be encoded
        // before; freedbReadCommand does that for the category.
        body += field.name + "=" + field.value;
    }
    return body;
}

std::string freedbPercentEncode(std::u16string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string utf8 =
        vanto::String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
    std::string out;
    for (const char byte : utf8) {
        // The unsigned type keeps both table indexes in 0..15 for bytes from 0x80 up, which a
        // signed char would turn negative. The byte 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(byte);
        if (isAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

CFreeDBQueryReply parseFreeDBQueryReply(std::u16string_view reply, EFreeDBClient client) {
    // The result starts as a failed query with an invalid reply, so a branch that does not succeed
    // can simply leave it alone.
    CFreeDBQueryReply result;
    if (client == EFreeDBClient::CoverEditor && reply.empty()) {
        result.failure = EFreeDBReplyFailure::EmptyReply;
        return result;
    }
    const std::optional<int> code = freedbStatusCode(reply, client);
    if (!code) {
        result.failure = EFreeDBReplyFailure::NoStatusCode;
        return result;
    }
    bool parsed = false;
    switch (*code) {
        case 200: {
            const std::u16string_view line = freedbStatusLine(reply);
            // Cuts off the code, so that "200 rock 10034e02 A / B" hands "rock 10034e02 A / B" to
            // the same parser that reads the list lines. A bare "200" has no blank and stays
            // invalid.
            const std::size_t blank = line.find(u' ');
            if (blank != std::u16string_view::npos) {
                if (auto match = parseFreeDBMatchLine(line.substr(blank + 1))) {
                    result.matches.push_back(std::move(*match));
                    parsed = true;
                }
            }
            if (parsed)
                result.kind = kFreeDBQueryExact;
            break;
        }
        case 202:
            parsed = true;
            result.kind = kFreeDBQueryNoMatch;
            break;
        case 210:
        case 211:
            parsed = parseMatchList(reply, result.matches);
            if (parsed) {
                result.kind = *code == 210 ? kFreeDBQueryExact : kFreeDBQueryInexact;
            } else {
                // Drops what was read before the bad line, so a failed reply carries no partial
                // list.
                result.matches.clear();
            }
            break;
        default:
            // Codes outside the server error ranges, such as 403 or the 0 of a main program reply
            // without digits, keep the invalid state and set no serverCode.
            if (isServerErrorOfQuery(*code)) {
                result.failure = EFreeDBReplyFailure::ServerError;
                result.serverCode = *code;
                return result;
            }
            break;
    }
    if (parsed)
        result.failure = EFreeDBReplyFailure::None;
    return result;
}

CFreeDBReadReply parseFreeDBReadReply(std::u16string_view reply,
                                      const SFreeDBRecordOptions& options) {
    CFreeDBReadReply result;
    const std::optional<int> code = freedbStatusCode(reply, options.client);
    // For the main program freedbStatusCode gives 0 rather than no value when there are no digits.
    // The extra test keeps such text from being reported as server error 0.
    if (!code || (options.client == EFreeDBClient::MainProgram && !beginsWithNumber(reply))) {
        result.failure = options.client == EFreeDBClient::CoverEditor
                             ? EFreeDBReplyFailure::NoStatusCode
                             : EFreeDBReplyFailure::InvalidReply;
        return result;
    }
    if (*code != 210) {
        result.failure = EFreeDBReplyFailure::ServerError;
        result.serverCode = *code;
        return result;
    }
    // A record that does not parse leaves the result at -1 and the failure at InvalidReply,
    // although the status was good.
    result.record = parseFreeDBDiscRecord(reply, options);
    if (result.record) {
        result.result = 1;
        result.failure = EFreeDBReplyFailure::None;
    }
    return result;
}
