/*
 * Builds the query request from a disc's identity and turns the reply into a result kind, an error
 * text and a list of matches. Both constructors set up the base command and then call build(), so
 * a disc that is not computed throws before the object exists. parseReply() and setError() each
 * set all three outcomes together, so a failed query has result -1 and no matches.
 */
#include "freedb/FreeDBQueryCommand.h"

#include "freedb/protocol/FreeDBProtocol.h"
#include "vanto/core/Exception.h"

namespace freedb {

using vanto::P;
using vanto::String;

namespace {

String textOf(const std::u16string& text) {
    return String(text.data(), static_cast<std::int32_t>(text.size()));
}

}  // namespace

CFreeDBQueryCommand::CFreeDBQueryCommand(const CFreeDBDiscInfo& disc, const String& clientName,
                                         const String& clientVersion, IFreeDBHandler* handler,
                                         const vanto::IURI* server)
    : CFreeDBCommand(clientName, clientVersion, handler, server) {
    build(disc);
}

CFreeDBQueryCommand::CFreeDBQueryCommand(const CFreeDBDiscInfo& disc, const String& clientName,
                                         const String& clientVersion, IFreeDBHandler* handler,
                                         const vanto::IURI* server,
                                         const SFreeDBProxySettings& proxy)
    : CFreeDBCommand(clientName, clientVersion, handler, server, proxy) {
    build(disc);
}

void CFreeDBQueryCommand::build(const CFreeDBDiscInfo& disc) {
    // Checked before the identity is read, so no request is built from values that were not
    // computed.
    if (!disc.isComputed()) {
        throw vanto::CInvalidArgError(String("disc"), String("CFreeDBQueryCommand"));
    }
    SFreeDBDiscIdentity identity;
    identity.discId = static_cast<std::uint32_t>(disc.getIdentity());
    identity.trackCount = disc.getTrackCount();
    identity.offsets = disc.getOffsets();
    identity.totalSeconds = disc.getTotalSeconds();
    buildRequest(freedbQueryCommand(identity));
}

P<CFreeDBDiscDesc> CFreeDBQueryCommand::getMatch(std::int32_t index) const {
    // An index outside the list gives null, so a caller may ask for match 0 without testing the
    // count first.
    if (index < 0 || index >= getMatchCount()) {
        return nullptr;
    }
    return m_matches[static_cast<std::size_t>(index)];
}

void CFreeDBQueryCommand::parseReply() {
    // Dropped up front because the failure paths below return without touching the list.
    m_matches.clear();
    if (getReply().empty() || replyText().empty()) {
        setResult(-1);
        m_errorText = text("ErrorReply", u"The server returned an empty message");
        return;
    }
    const std::u16string reply = replyText();
    // Failure is the starting state: the result stays -1 unless the parser reports None, even if
    // parsing throws.
    setResult(-1);
    m_errorText = text("ServerInvalidReply", u"The server returned an invalid reply.");
    const CFreeDBQueryReply parsed = parseFreeDBQueryReply(reply, EFreeDBClient::CoverEditor);
    switch (parsed.failure) {
        case EFreeDBReplyFailure::None:
            // None means the reply was understood, not that a disc was found: a reply without a
            // match (kind 1) also ends here, with an empty error text.
            setResult(parsed.kind);
            m_errorText = String("");
            for (const CFreeDBMatch& match : parsed.matches) {
                m_matches.push_back(vanto::newObject<CFreeDBDiscDesc>(
                    textOf(match.category), match.discId, textOf(match.title)));
            }
            return;
        case EFreeDBReplyFailure::NoStatusCode:
            // The whole reply goes into the message, since there is no code to show.
            m_errorText =
                text("ParseIntError", u"The resultcode could not be parsed: (Messgae %TEXT%).")
                    .replaceAll(String("%TEXT%"), textOf(reply));
            return;
        case EFreeDBReplyFailure::ServerError:
            m_errorText =
                text("ServerErrorReply", u"The server returned an error message (code %CODE%).")
                    .replaceAll(String("%CODE%"), String::fromInt(parsed.serverCode));
            return;
        case EFreeDBReplyFailure::EmptyReply:
            m_errorText = text("ErrorReply", u"The server returned an empty message");
            return;
        case EFreeDBReplyFailure::InvalidReply:
            // The general text set before the parse stands.
            return;
    }
}

void CFreeDBQueryCommand::setError(const String& text) {
    setResult(-1);
    m_errorText = text;
    // Matches of an earlier reply must not outlive the failure, or getMatch() would still hand
    // them out.
    m_matches.clear();
}

}  // namespace freedb
