#pragma once

#include <cstdint>
#include <vector>

#include "freedb/AudioCDInfo.h"
#include "freedb/FreeDBDiscInfo.h"
#include "freedb/FreeDBHandler.h"
#include "freedb/FreeDBProxy.h"
#include "freedb/FreeDBQueryCommand.h"
#include "freedb/FreeDBReadCommand.h"

namespace freedb {

// One whole lookup of a disc, driven by the host's step() calls until it reports done: the
// query, the choice of a match without asking (the first one when several dissimilar or
// inexact ones come back), the read of its record. Each server of the list is tried in turn
// while the requests fail. Without a server nothing is sent and the lookup ends at once
// without result and without failure. Not locked: the host's thread.
class CFreeDBInfoRetriever : public vanto::CObject {
public:
    enum State : std::int32_t {
        kStartQuery = 0,
        kQuerying = 1,
        kEvaluating = 2,
        kChoosing = 3,
        kReading = 4,
        kDone = 5,
    };

    // The server of the cover editor's settings and the environment's proxy. The disc info
    // must be computed (vanto::CInvalidArgError otherwise); the retriever keeps a copy.
    CFreeDBInfoRetriever(const CFreeDBDiscInfo& disc, const vanto::String& clientName,
                         const vanto::String& clientVersion, IFreeDBHandler* handler);
    CFreeDBInfoRetriever(const CFreeDBDiscInfo& disc, const vanto::String& clientName,
                         const vanto::String& clientVersion, IFreeDBHandler* handler,
                         std::vector<vanto::P<vanto::IURI>> servers,
                         const SFreeDBProxySettings& proxy);

    // Runs the lookup on by one step; true once it is done.
    bool step();
    // Ends the lookup where it stands: state done, commands and the chosen match released.
    void reset();

    std::int32_t getState() const { return m_state; }
    // The album and track titles read, or null.
    const vanto::P<CAudioCDInfo>& getResult() const { return m_result; }
    bool hasFailed() const { return m_failed; }
    const vanto::String& getErrorText() const { return m_errorText; }
    std::int32_t getQueryAttempts() const { return m_queryAttempts; }
    std::int32_t getReadAttempts() const { return m_readAttempts; }
    // The match being read (null outside the read).
    const vanto::P<CFreeDBDiscDesc>& getChosenMatch() const { return m_chosen; }

private:
    void evaluate();
    void read();
    std::int32_t serverCount() const { return static_cast<std::int32_t>(m_servers.size()); }

    std::int32_t m_state = kStartQuery;
    vanto::P<CAudioCDInfo> m_result;
    vanto::P<CFreeDBQueryCommand> m_query;
    vanto::P<CFreeDBReadCommand> m_read;
    vanto::P<CFreeDBDiscDesc> m_chosen;
    bool m_failed = false;
    vanto::String m_errorText;
    std::int32_t m_queryAttempts = 0;
    std::int32_t m_readAttempts = 0;
    std::vector<vanto::P<vanto::IURI>> m_servers;
    SFreeDBProxySettings m_proxy;
    vanto::String m_clientName;
    vanto::String m_clientVersion;
    vanto::P<CFreeDBDiscInfo> m_disc = vanto::newObject<CFreeDBDiscInfo>();
    IFreeDBHandler* m_handler;
};

}  // namespace freedb
