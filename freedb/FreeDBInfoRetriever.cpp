/*
 * Looks up one disc by a query and then a read, trying the listed servers in turn. The host calls
 * step() until it returns true. A failed query starts again at the next server; evaluate() then
 * settles on a match in m_chosen, and read() fetches its entry, beginning with the server that was
 * queried last. Success leaves m_result, failure sets m_failed with an error text, and a disc
 * without a match leaves neither.
 */
#include "freedb/FreeDBInfoRetriever.h"

#include "freedb/FreeDBServerSettings.h"
#include "freedb/protocol/FreeDBProtocol.h"
#include "vanto/core/Exception.h"

namespace freedb {

using vanto::P;
using vanto::String;

namespace {

std::vector<CFreeDBMatch> wireMatchesOf(const std::vector<P<CFreeDBDiscDesc>>& matches) {
    std::vector<CFreeDBMatch> wire;
    for (const P<CFreeDBDiscDesc>& match : matches) {
        CFreeDBMatch entry;
        entry.category = match->getCategory().toStdU16String();
        entry.discId = match->getIdentity();
        entry.title = match->getTitle().toStdU16String();
        wire.push_back(std::move(entry));
    }
    return wire;
}

}  // namespace

CFreeDBInfoRetriever::CFreeDBInfoRetriever(const CFreeDBDiscInfo& disc, const String& clientName,
                                           const String& clientVersion, IFreeDBHandler* handler)
    : CFreeDBInfoRetriever(disc, clientName, clientVersion, handler,
                           freedbServerList(readFreeDBServerSetting()), readSystemProxySettings()) {
}

CFreeDBInfoRetriever::CFreeDBInfoRetriever(const CFreeDBDiscInfo& disc, const String& clientName,
                                           const String& clientVersion, IFreeDBHandler* handler,
                                           std::vector<P<vanto::IURI>> servers,
                                           const SFreeDBProxySettings& proxy)
    : m_servers(std::move(servers)),
      m_proxy(proxy),
      m_clientName(clientName),
      m_clientVersion(clientVersion),
      m_handler(handler) {
    // The query is made from the computed identity, so computeIdentity() must have succeeded on
    // the disc before it is passed in.
    if (!disc.isComputed()) {
        throw vanto::CInvalidArgError(String("disc"), String("CFreeDBInfoRetriever"));
    }
    m_disc->assign(disc);
    // Without servers the lookup is over at once; kStartQuery would otherwise index an empty list.
    if (m_servers.empty()) {
        m_state = kDone;
    }
}

bool CFreeDBInfoRetriever::step() {
    switch (m_state) {
        case kStartQuery: {
            // Counts the attempt as it takes the index, so m_queryAttempts - 1 remains the index
            // of the server last asked; read() relies on that.
            const std::int32_t i = m_queryAttempts++;
            m_query = vanto::newObject<CFreeDBQueryCommand>(
                *m_disc, m_clientName, m_clientVersion, m_handler,
                m_servers[static_cast<std::size_t>(i)].get(), m_proxy);
            m_state = kQuerying;
            break;
        }
        case kQuerying:
            m_query->work();
            if (m_query->isDone()) {
                // Only a failure moves on to another server; finding no match is an answer. When
                // the last server fails too, evaluate() receives that failure.
                m_state = m_query->getResult() == -1 && m_queryAttempts < serverCount()
                              ? kStartQuery
                              : kEvaluating;
            }
            break;
        case kEvaluating:
            evaluate();
            break;
        case kReading:
            read();
            break;
        default:
            break;
    }
    return m_state == kDone;
}

void CFreeDBInfoRetriever::evaluate() {
    const std::int32_t kind = m_query->getResultKind();
    const std::vector<P<CFreeDBDiscDesc>>& matches = m_query->getMatches();
    // Nothing is chosen, so read() just releases the query and finishes, without marking a
    // failure.
    if (kind == kFreeDBQueryNoMatch) {
        m_state = kReading;
        return;
    }
    // Several exact matches are settled here only if they are similar enough to stand for the same
    // disc; otherwise they are handled like inexact ones.
    if (kind == kFreeDBQueryExact &&
        (matches.size() == 1 ||
         (matches.size() >= 2 && areFreeDBMatchesSimilar(wireMatchesOf(matches))))) {
        m_chosen = matches.front();
        m_state = kReading;
        return;
    }
    if (kind == kFreeDBQueryExact || kind == kFreeDBQueryInexact) {
        // No dialog: with a host to answer for, the first match is taken.
        m_state = kChoosing;
        try {
            // Without a handler nothing is chosen, and the lookup ends with no result and no
            // failure.
            if (m_handler) {
                if (!matches.empty()) {
                    m_chosen = matches.front();
                }
                if (!m_chosen) {
                    // Releases the query, and with it the list behind matches, so nothing may
                    // touch matches afterwards.
                    reset();
                    return;
                }
            }
        } catch (const vanto::CException& error) {
            if (m_handler) {
                m_handler->reportError(error,
                                       String("CFreeDBInfoRetriever: show select disc dialog"));
            }
        }
        m_state = kReading;
        return;
    }
    // Even a failure passes through kReading, where read() releases the query and, with no match
    // chosen, ends the lookup.
    m_failed = true;
    m_errorText = m_query->getErrorText();
    m_state = kReading;
}

void CFreeDBInfoRetriever::read() {
    // The matches are no longer needed, since m_chosen holds its own reference to the one picked.
    m_query = nullptr;
    if (!m_chosen) {
        m_state = kDone;
        return;
    }
    if (!m_read) {
        const std::int32_t j = m_readAttempts++;
        // Starts at the server of the last query and wraps around. With 3 servers and 2 query
        // attempts the reads go to 1, 2 and 0. Both counts are at most 3, so the sum is at most 4
        // and one subtraction is enough.
        std::int32_t server = j + m_queryAttempts - 1;
        if (server >= serverCount()) {
            server -= serverCount();
        }
        m_read = vanto::newObject<CFreeDBReadCommand>(
            *m_chosen, m_clientName, m_clientVersion, m_handler,
            m_servers[static_cast<std::size_t>(server)].get(), m_proxy);
    }
    m_read->work();
    if (!m_read->isDone()) {
        return;
    }
    if (m_read->getResult() == 1) {
        // Makes a copy with its own tracks, which outlives the read command released below.
        m_result = vanto::newObject<CAudioCDInfo>(m_read->getInfo());
    } else if (m_readAttempts < serverCount()) {
        // The state stays kReading, so the next step() creates a command for the next server.
        m_read = nullptr;
        return;
    } else {
        m_failed = true;
        m_errorText = m_read->getErrorText();
    }
    m_read = nullptr;
    m_chosen = nullptr;
    m_state = kDone;
}

// Ends the lookup early. The commands are cancelled before they are released, which closes open
// transfers; their error texts are not taken over.
void CFreeDBInfoRetriever::reset() {
    m_state = kDone;
    if (m_query) {
        m_query->cancel();
    }
    if (m_read) {
        m_read->cancel();
    }
    m_query = nullptr;
    m_read = nullptr;
    m_chosen = nullptr;
}

}  // namespace freedb
