#pragma once
// The CD-database portal "FreeDB": CDDB query and read commands (protocol level 6) posted to
// http://<FreeDBServer>/cgi-bin/cddb.cgi, answers read as xmcd text.

#include <cstdint>
#include <vector>

#include "curlpp/HTTPInterfaces.h"
#include "portal/PortalBase.h"
#include "portal/freedb/FreeDBParsers.h"

namespace portal::freedb {

// A disc's table of contents in frames (1/75 s).
class IQuery : public virtual vanto::IBase {
public:
    virtual void addTrack(std::int64_t start, std::int64_t offset, std::int64_t length) = 0;
    // The disc id: digit sums of the track starts in seconds, the playing time and the track
    // count; 0xFFFFFFFF without tracks.
    virtual std::uint32_t computeDiscId() = 0;
    // "cddb query <id> <count> <frame offsets...> <seconds>"; the form's escaping turns the
    // blanks into "+".
    virtual vanto::String getCommand() = 0;
};

class IQueryResult : public virtual vanto::IBase {
public:
    virtual vanto::String getCategory() const = 0;
    virtual vanto::String getDiscId() const = 0;
    virtual vanto::String getArtist() const = 0;
    virtual vanto::String getTitle() const = 0;
    // Always empty.
    virtual vanto::String getExtra() const = 0;
};

class IQueryResponse : public virtual vanto::IBase {
public:
    // The CDDB status of the answer's first line (200, 202, 210, 211, ...).
    virtual std::int32_t getStatus() const = 0;
    virtual std::int32_t getCount() const = 0;
    // Null outside 0 ... count - 1.
    virtual vanto::P<IQueryResult> getResult(std::int32_t index) const = 0;
};

class IReadResponse : public virtual vanto::IBase {
public:
    virtual vanto::String getYear() const = 0;
    virtual vanto::String getGenre() const = 0;
    virtual std::int32_t getTrackCount() const = 0;
    // The empty text outside 0 ... count - 1.
    virtual vanto::String getTrackArtist(std::int32_t index) const = 0;
    virtual vanto::String getTrackTitle(std::int32_t index) const = 0;
};

class IFreeDB : public virtual IPortal {
public:
    virtual vanto::P<IQuery> createQuery() = 0;
    // Both raise CPortalException code 102 when the server answers other than HTTP 200, the
    // parsers' errors for an answer that does not parse, and the HTTP client's errors.
    virtual vanto::P<IQueryResponse> query(IQuery& query) = 0;
    virtual vanto::P<IReadResponse> read(const vanto::String& discId,
                                         const vanto::String& category) = 0;
};

class CQuery : public vanto::CObject, public IQuery {
public:
    void addTrack(std::int64_t start, std::int64_t offset, std::int64_t length) override;
    std::uint32_t computeDiscId() override;
    vanto::String getCommand() override;
    const std::vector<std::int64_t>& getFrameOffsets() const { return m_frameOffsets; }
    std::int64_t getTotalSeconds() const { return m_totalSeconds; }

private:
    std::vector<std::int64_t> m_starts;
    std::vector<std::int64_t> m_offsets;
    std::vector<std::int64_t> m_lengths;
    std::vector<std::int64_t> m_frameOffsets;
    std::int64_t m_totalSeconds = 0;
};

// Reads parameters 10 (client name, blanks removed) and 11 (client version) for the "hello"
// field of each request. Settings: "FreeDBServer" (host[:port]; empty: nothing is sent) and
// "FreeDBWebHost" (canHandle, getUri).
class CFreeDB : public CPortalBase, public IFreeDB {
public:
    CFreeDB();
    vanto::String getName() const override { return u"FreeDB"; }
    vanto::P<vanto::IURI> getUri() const override;
    vanto::P<vanto::IGUID> getId() const override;
    vanto::P<IQuery> createQuery() override;
    vanto::P<IQueryResponse> query(IQuery& query) override;
    vanto::P<IReadResponse> read(const vanto::String& discId,
                                 const vanto::String& category) override;

private:
    // Posts the command; the response parses the body of a 200 answer when it completes.
    void post(const vanto::String& command, curlpp::http::IHTTPResponse& response);

    vanto::P<curlpp::http::IHTTPClient> m_client;
};

class CPortalProvider : public vanto::CObject, public IPortalProvider {
public:
    vanto::String getName() const override { return u"FreeDB"; }
    bool canHandle(const vanto::IURI& uri) const override;
    vanto::P<IPortal> createPortal() override;
};

// The application/x-www-form-urlencoded form of a text: UTF-8, blanks as "+", every byte but
// ASCII letters, digits and "-._~" percent-encoded.
std::string formEscape(const vanto::String& text);

}  // namespace portal::freedb
