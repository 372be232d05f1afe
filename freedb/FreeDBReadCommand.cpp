/*
 * Requests the record of one match and copies the parsed record into the info object that
 * getInfo() shows. The constructors build the request; parseReply() later fills the info and sets
 * the result to 1, or leaves -1 with an error text. Two kinds of failure leave parseReply() by an
 * exception instead of a return, so the failed state is set before the reply is parsed.
 */
#include "freedb/FreeDBReadCommand.h"

#include "freedb/protocol/FreeDBProtocol.h"
#include "vanto/core/Exception.h"
#include "vanto/data/Log.h"

namespace freedb {

using vanto::String;

namespace {

String textOf(const std::u16string& text) {
    return String(text.data(), static_cast<std::int32_t>(text.size()));
}

}  // namespace

CFreeDBReadCommand::CFreeDBReadCommand(const CFreeDBDiscDesc& match, const String& clientName,
                                       const String& clientVersion, IFreeDBHandler* handler,
                                       const vanto::IURI* server)
    : CFreeDBCommand(clientName, clientVersion, handler, server) {
    build(match);
}

CFreeDBReadCommand::CFreeDBReadCommand(const CFreeDBDiscDesc& match, const String& clientName,
                                       const String& clientVersion, IFreeDBHandler* handler,
                                       const vanto::IURI* server, const SFreeDBProxySettings& proxy)
    : CFreeDBCommand(clientName, clientVersion, handler, server, proxy) {
    build(match);
}

void CFreeDBReadCommand::build(const CFreeDBDiscDesc& match) {
    // Category and disc id are what identifies the record here; the match's title is not filled
    // in.
    CFreeDBMatch wire;
    wire.category = match.getCategory().toStdU16String();
    wire.discId = match.getIdentity();
    buildRequest(freedbReadCommand(wire));
}

void CFreeDBReadCommand::parseReply() {
    const std::u16string reply = replyText();
    // Set early so that the throw below also leaves a failed result and a text behind.
    setResult(-1);
    m_errorText = text("ServerInvalidReply", u"The server returned an invalid reply.");
    SFreeDBRecordOptions options;
    // For this client parseFreeDBDiscRecord() trims blanks and tabs only, wants track numbers made
    // of digits alone and adds no hidden track.
    options.client = EFreeDBClient::CoverEditor;
    const CFreeDBReadReply parsed = parseFreeDBReadReply(reply, options);
    // Logged ahead of the switch because some of its cases throw and would skip a later log call.
    if (parsed.failure != EFreeDBReplyFailure::None) {
        vanto::getLogManager()->log(vanto::kLogError, String("freedb"),
                                    String("Received invalid reply from server: ") + textOf(reply),
                                    vanto::kLogTimeNow);
    }
    switch (parsed.failure) {
        case EFreeDBReplyFailure::None: {
            // The dereference relies on None being reported only together with a record.
            const CFreeDBDiscRecord& record = *parsed.record;
            CAudioCDInfo& info = *m_info;
            info.title = textOf(record.albumTitle);
            info.artist = textOf(record.albumArtist);
            info.year = textOf(record.year);
            info.genre = textOf(record.genre);
            // The info object is reused, so a second parse would otherwise append to the first
            // one's tracks. Each record track keeps its index, including empty ones left by gaps
            // in the numbering.
            info.tracks.clear();
            for (const CFreeDBTrackRecord& track : record.tracks) {
                auto entry = vanto::newObject<CAudioTrackInfo>();
                entry->title = textOf(track.title);
                entry->artist = textOf(track.artist);
                info.tracks.push_back(std::move(entry));
            }
            m_errorText = String("");
            // Set after the copying, so an exception on the way leaves the result at -1.
            setResult(1);
            return;
        }
        case EFreeDBReplyFailure::NoStatusCode:
        case EFreeDBReplyFailure::EmptyReply:
            throw vanto::CParseError(String("Error parsing integer."));
        case EFreeDBReplyFailure::ServerError:
            m_errorText =
                text("ServerErrorReply", u"The server returned an error message (code %CODE%).")
                    .replaceAll(String("%CODE%"), String::fromInt(parsed.serverCode));
            return;
        case EFreeDBReplyFailure::InvalidReply:
            return;
    }
}

// The info keeps its content; the result of -1 is what tells callers not to use it.
void CFreeDBReadCommand::setError(const String& text) {
    setResult(-1);
    m_errorText = text;
}

}  // namespace freedb
