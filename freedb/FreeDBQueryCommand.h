#pragma once

#include <cstdint>
#include <vector>

#include "freedb/FreeDBCommand.h"
#include "freedb/FreeDBDiscDesc.h"
#include "freedb/FreeDBDiscInfo.h"

namespace freedb {

// The query for a disc's matches. Result kinds: -1 failed, 0 not run, 1 no match, 2 exact
// match or matches, 3 inexact matches only.
class CFreeDBQueryCommand : public CFreeDBCommand {
public:
    // The disc info must be computed; else vanto::CInvalidArgError.
    CFreeDBQueryCommand(const CFreeDBDiscInfo& disc, const vanto::String& clientName,
                        const vanto::String& clientVersion, IFreeDBHandler* handler,
                        const vanto::IURI* server);
    CFreeDBQueryCommand(const CFreeDBDiscInfo& disc, const vanto::String& clientName,
                        const vanto::String& clientVersion, IFreeDBHandler* handler,
                        const vanto::IURI* server, const SFreeDBProxySettings& proxy);

    void parseReply() override;
    void setError(const vanto::String& text) override;

    std::int32_t getResultKind() const { return getResult(); }
    std::int32_t getMatchCount() const { return static_cast<std::int32_t>(m_matches.size()); }
    vanto::P<CFreeDBDiscDesc> getMatch(std::int32_t index) const;
    const std::vector<vanto::P<CFreeDBDiscDesc>>& getMatches() const { return m_matches; }
    const vanto::String& getErrorText() const { return m_errorText; }

private:
    void build(const CFreeDBDiscInfo& disc);

    std::vector<vanto::P<CFreeDBDiscDesc>> m_matches;
    vanto::String m_errorText;
};

}  // namespace freedb
