/*
 * Builds the query and read requests of a disc lookup and turns their replies into matches or a
 * record. Both commands mark their result as failed before sending and preset the invalid-reply
 * error before parsing, so a result changes to a good one only after the reply has passed every
 * test. The reply text itself is taken apart by the freedb parse functions.
 */
#include "kelvad/rip/FreeDBCommands.h"

#include <utility>

#include "kelvad/support/SessionReport.h"

CFreeDBToc freedbTocOfDisc(vorx::IAudioDisc& disc) {
    CFreeDBToc toc;
    // CFreeDBReadCommand::ParseReply tests for the same kind 1, so the query and the record agree
    // on whether there is a hidden track.
    toc.hiddenTrackZero = disc.GetFirstTrackKind() == 1;
    const std::int32_t count = disc.GetTrackCount();
    for (std::int32_t index = 0; index < count; ++index) {
        const auto track = vorx::Ref<vorx::IAudioDiscTrack>::adopt(disc.GetTrackAt(index));
        if (!track) {
            // A table lacking one track would describe a different disc, so the tracks gathered so
            // far are thrown away.
            return {};
        }
        toc.tracks.push_back({static_cast<std::int32_t>(track->GetStart()),
                              static_cast<std::int32_t>(track->GetLength()),
                              static_cast<std::int32_t>(track->GetPregap())});
    }
    return toc;
}

CFreeDBQueryCommand::CFreeDBQueryCommand(IFreeDBCommandHost& host, vorx::IAudioDisc* disc,
                                         std::u16string serverHost, std::int32_t serverPort)
    : CFreeDBCommand(host, std::move(serverHost), serverPort),
      m_disc(vorx::Ref<vorx::IAudioDisc>::share(disc)) {}

void CFreeDBQueryCommand::SendRequest() {
    // Set before the identity is worked out, so a command that sends nothing no longer counts as
    // not run.
    m_resultKind = kFreeDBQueryFailed;
    m_matches.clear();
    std::optional<SFreeDBDiscIdentity> identity;
    // A null disc leaves the identity empty and takes the same way out as a disc without one.
    if (m_disc) {
        identity = computeFreeDBIdentity(freedbTocOfDisc(*m_disc), EFreeDBClient::MainProgram);
    }
    if (!identity) {
        // Without a counted track there is nothing to ask; the reply stays empty.
        return;
    }
    const std::string command = freedbQueryCommand(*identity);
    Host().Report().AddNamedLog(u"FreeDBCommand", std::u16string(command.begin(), command.end()));
    Execute("cmd", command);
}

void CFreeDBQueryCommand::ParseReply() {
    PresetInvalidReply();
    m_resultKind = kFreeDBQueryFailed;
    CFreeDBQueryReply reply = parseFreeDBQueryReply(GetReplyText(), EFreeDBClient::MainProgram);
    if (reply.failure == EFreeDBReplyFailure::ServerError) {
        SetServerError(reply.serverCode);
        return;
    }
    // Other failures keep the preset invalid-reply error; only a server error replaces it, with
    // the server's code.
    if (reply.failure != EFreeDBReplyFailure::None) {
        return;
    }
    m_resultKind = reply.kind;
    m_matches = std::move(reply.matches);
}

CFreeDBReadCommand::CFreeDBReadCommand(IFreeDBCommandHost& host, std::int32_t firstTrackKind,
                                       const CFreeDBMatch& match, std::u16string serverHost,
                                       std::int32_t serverPort)
    : CFreeDBCommand(host, std::move(serverHost), serverPort),
      m_firstTrackKind(firstTrackKind),
      m_match{match.category, match.discId, {}} {}

void CFreeDBReadCommand::SendRequest() {
    m_result = -1;
    m_record.clear();
    Execute("cmd", freedbReadCommand(m_match));
}

void CFreeDBReadCommand::ParseReply() {
    PresetInvalidReply();
    SFreeDBRecordOptions options;
    options.client = EFreeDBClient::MainProgram;
    options.hiddenTrackZero = m_firstTrackKind == 1;
    options.hiddenTrackTitle =
        Host().Localized(u"CFreeDBCommand.HiddenTrack_TrackName", u"Hidden Track");
    CFreeDBReadReply reply = parseFreeDBReadReply(GetReplyText(), options);
    if (reply.failure == EFreeDBReplyFailure::ServerError) {
        SetServerError(reply.serverCode);
        return;
    }
    // Both conditions are needed, since the record is dereferenced below.
    if (reply.result != 1 || !reply.record) {
        m_result = -1;
        return;
    }
    // The record is filled before the result becomes 1, the value at which GetRecord starts to
    // hand it out.
    m_record = std::move(*reply.record);
    m_result = 1;
}
