#pragma once
// The two CD-database requests of the main program: the query with the disc's identity and
// the read of the chosen match's record.

#include <cstdint>
#include <memory>
#include <vector>

#include "freedb/protocol/FreeDBDiscRecord.h"
#include "freedb/protocol/FreeDBMatch.h"
#include "freedb/protocol/FreeDBProtocol.h"
#include "kelvad/rip/FreeDBCommand.h"
#include "vorx/AudioDisc.h"

// The table of contents the engine's disc reports, tracks by index; a track the disc does not
// give makes the table empty.
CFreeDBToc freedbTocOfDisc(vorx::IAudioDisc& disc);

// "cddb query" for the disc. Result kinds as kFreeDBQuery*; the matches live as long as the
// command.
class CFreeDBQueryCommand : public CFreeDBCommand {
public:
    CFreeDBQueryCommand(IFreeDBCommandHost& host, vorx::IAudioDisc* disc, std::u16string serverHost,
                        std::int32_t serverPort);

    int GetResultKind() const { return m_resultKind; }
    std::size_t GetMatchCount() const { return m_matches.size(); }
    const CFreeDBMatch& GetMatch(std::size_t index) const { return m_matches.at(index); }
    const std::vector<CFreeDBMatch>& GetMatches() const { return m_matches; }

protected:
    // Logs the command as "FreeDBCommand"; a disc whose identity cannot be formed sends
    // nothing and fails as an invalid reply.
    void SendRequest() override;
    void ParseReply() override;

private:
    vorx::Ref<vorx::IAudioDisc> m_disc;
    int m_resultKind = kFreeDBQueryNotRun;
    std::vector<CFreeDBMatch> m_matches;
};

// "cddb read" of a match. Result -1 failed, 0 not run, 1 record read.
class CFreeDBReadCommand : public CFreeDBCommand {
public:
    CFreeDBReadCommand(IFreeDBCommandHost& host, std::int32_t firstTrackKind,
                       const CFreeDBMatch& match, std::u16string serverHost,
                       std::int32_t serverPort);

    int GetResult() const { return m_result; }
    // The record when the result is 1, else null.
    const CFreeDBDiscRecord* GetRecord() const { return m_result == 1 ? &m_record : nullptr; }

protected:
    void SendRequest() override;
    // 210 parses the record; the hidden track of a disc of first-track kind 1 comes first.
    void ParseReply() override;
    void OnError() override { m_result = -1; }

private:
    std::int32_t m_firstTrackKind;
    CFreeDBMatch m_match;  // category and identity of the chosen match
    int m_result = 0;
    CFreeDBDiscRecord m_record;
};
