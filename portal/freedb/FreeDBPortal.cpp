/*
 * Looks up discs on a CDDB server over HTTP. A query object collects the track table and turns it
 * into a disc id and a command; the portal wraps a command in a form body, posts it and returns a
 * response object. The response runs its parser when the exchange completes, so its getters only
 * read stored results. Queries and reads share one posting path, which checks the server setting
 * before sending and raises for an HTTP status other than 200, so a caller gets a response only
 * after a 200 answer.
 */
#include "portal/freedb/FreeDBPortal.h"

#include <cstdio>

#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "freedb/protocol/FreeDBProtocol.h"
#include "portal/PortalException.h"
#include "portal/PortalSettings.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringFormat.h"
#include "vanto/core/URI.h"
#include "vanto/data/StringInStream.h"

namespace portal::freedb {

namespace {

// Holds its own SQueryMatch instead of referring to the parser's list, so a result can outlive the
// response that made it.
class CQueryResult : public vanto::CObject, public IQueryResult {
public:
    explicit CQueryResult(const SQueryMatch& match) : m_match(match) {}
    vanto::String getCategory() const override { return m_match.category; }
    vanto::String getDiscId() const override { return m_match.discId; }
    vanto::String getArtist() const override { return m_match.artist; }
    vanto::String getTitle() const override { return m_match.title; }
    vanto::String getExtra() const override { return u""; }

private:
    SQueryMatch m_match;
};

// A response that reads its body when a 200 answer completes; other answers stay unread.
template <class Parser>
class TParsedResponse : public curlpp::http::CHTTPResponse {
public:
    void complete() override {
        const vanto::P<curlpp::http::IHTTPHeader> header = getHeader();
        // This 200 is the HTTP status; the CDDB status inside the body is left to the parser.
        // Errors the parser raises leave this method uncaught.
        if (header && header->getStatusCode() == 200) {
            m_parser.parse(getBodyText().toStdU16String());
        }
    }
    // The body as a stream of its UTF-8 text.
    vanto::P<vanto::IInStream> getContentStream() {
        return vanto::newObject<vanto::CStringInStream>(getBodyText().toStdString().c_str());
    }

protected:
    Parser m_parser;
};

class CQueryResponse : public TParsedResponse<CQueryParser>, public IQueryResponse {
public:
    std::int32_t getStatus() const override { return m_parser.getStatus(); }
    std::int32_t getCount() const override {
        return static_cast<std::int32_t>(m_parser.getMatches().size());
    }
    vanto::P<IQueryResult> getResult(std::int32_t index) const override {
        // Checked before the cast below, which would turn a negative index into a huge one.
        if (index < 0 || index >= getCount()) {
            return nullptr;
        }
        return vanto::newObject<CQueryResult>(
            m_parser.getMatches()[static_cast<std::size_t>(index)]);
    }
};

// IReadResponse offers no CDDB status, so an answer such as 401 shows as zero tracks and empty
// texts, not as an error.
class CReadResponse : public TParsedResponse<CReadParser>, public IReadResponse {
public:
    vanto::String getYear() const override { return m_parser.getYear(); }
    vanto::String getGenre() const override { return m_parser.getGenre(); }
    std::int32_t getTrackCount() const override {
        return static_cast<std::int32_t>(m_parser.getTracks().size());
    }
    vanto::String getTrackArtist(std::int32_t index) const override {
        return index >= 0 && index < getTrackCount()
                   ? m_parser.getTracks()[static_cast<std::size_t>(index)].artist
                   : vanto::String(u"");
    }
    vanto::String getTrackTitle(std::int32_t index) const override {
        return index >= 0 && index < getTrackCount()
                   ? m_parser.getTracks()[static_cast<std::size_t>(index)].title
                   : vanto::String(u"");
    }
};

// 402 gives 4 + 0 + 2 = 6; zero and negative values give 0.
std::int64_t digitSum(std::int64_t value) {
    std::int64_t sum = 0;
    for (; value > 0; value /= 10) {
        sum += value % 10;
    }
    return sum;
}

vanto::String ascii(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text);
}

}  // namespace

// The three lists run in parallel and must be filled in disc order, since computeDiscId takes the
// first and last entries as the ends of the disc.
void CQuery::addTrack(std::int64_t start, std::int64_t offset, std::int64_t length) {
    m_starts.push_back(start);
    m_offsets.push_back(offset);
    m_lengths.push_back(length);
}

std::uint32_t CQuery::computeDiscId() {
    // Starts afresh, so the id can be computed again, also after more tracks were added.
    m_frameOffsets.clear();
    m_totalSeconds = 0;
    if (m_starts.empty()) {
        return 0xFFFFFFFFu;
    }
    for (std::size_t i = 0; i < m_starts.size(); ++i) {
        // Only the first track's own offset counts; later tracks lie 150 frames after their start,
        // whatever offset was passed.
        m_frameOffsets.push_back(m_starts[i] + (i == 0 ? m_offsets[0] : 150));
    }
    const std::int64_t leadOut = m_frameOffsets.back() + m_lengths.back();
    // Rounded down after the subtraction, whereas t below rounds both ends down first. The two can
    // differ: a disc from frame 182 to 300163 gives 299981 / 75 = 3999 here but 4002 - 2 = 4000
    // for t.
    m_totalSeconds = (leadOut - m_frameOffsets.front()) / 75;
    std::int64_t n = 0;
    for (const std::int64_t frame : m_frameOffsets) {
        n += digitSum(frame / 75);
    }
    const std::int64_t t = leadOut / 75 - m_frameOffsets.front() / 75;
    // The digit sum modulo 255 fills the top byte, the seconds the middle two, the track count the
    // lowest. Offsets 150, 15150 and 30150 with lead-out 45150 give 2 + 4 + 6 = 12, 602 - 2 = 600
    // and 3, thus 0c025803. The seconds must stay below 65536 and the count below 256 to keep to
    // their bytes.
    return static_cast<std::uint32_t>(((n % 255) << 24) | (t << 8) |
                                      static_cast<std::int64_t>(m_starts.size()));
}

vanto::String CQuery::getCommand() {
    // Has to come first: it fills m_frameOffsets and m_totalSeconds, which the rest of the command
    // reads.
    const std::uint32_t id = computeDiscId();
    char head[48];
    std::snprintf(head, sizeof head, "cddb query %08x %d", id,
                  static_cast<int>(m_frameOffsets.size()));
    std::string command = head;
    for (const std::int64_t frame : m_frameOffsets) {
        command += " " + std::to_string(frame);
    }
    command += " " + std::to_string(m_totalSeconds);
    return ascii(command);
}

CFreeDB::CFreeDB() : m_client(curlpp::http::newHTTPClient()) {}

vanto::P<vanto::IURI> CFreeDB::getUri() const {
    const vanto::String host = readPortalSetting(kSettingFreeDBWebHost);
    return host.isEmpty() ? vanto::newObject<vanto::CURI>()
                          : vanto::newObject<vanto::CURI>(vanto::String(u"http://") + host + u"/");
}

vanto::P<vanto::IGUID> CFreeDB::getId() const {
    // Created at the first call and then shared by all CFreeDB objects.
    static const vanto::P<vanto::IGUID> id = vanto::getGUIDFactory()->createGUID(
        vanto::String(u"{0B6F3D27-84C1-4E5A-9A3F-C2D71E8B4460}"));
    return id;
}

vanto::P<IQuery> CFreeDB::createQuery() {
    return vanto::newObject<CQuery>();
}

vanto::P<IQueryResponse> CFreeDB::query(IQuery& query) {
    const auto response = vanto::newObject<CQueryResponse>();
    post(query.getCommand(), *response);
    return response;
}

vanto::P<IReadResponse> CFreeDB::read(const vanto::String& discId, const vanto::String& category) {
    const auto response = vanto::newObject<CReadResponse>();
    // The command names the category before the disc id, the reverse of the parameter order.
    post(vanto::String(u"cddb read ") + category + u" " + discId, *response);
    return response;
}

void CFreeDB::post(const vanto::String& command, curlpp::http::IHTTPResponse& response) {
    const vanto::String title = portalErrorTitle(getName());
    const vanto::String server = readPortalSetting(kSettingFreeDBServer);
    if (server.isEmpty()) {
        throw CPortalException(CPortalException::kRequestFailed,
                               vanto::String(u"No CD-database server is set."), title);
    }
    // Blanks separate the parts of the hello value, so a blank in the name would add a part: "My
    // Client" is sent as "MyClient".
    const vanto::String name = getParam(kParamClientName, vanto::String(u""))
                                   .replaceAll(vanto::String(u" "), vanto::String(u""));
    const vanto::String hello = vanto::String(u"anon anon ") + name + u" " +
                                getParam(kParamClientVersion, vanto::String(u""));
    // Each value is escaped on its own before it is joined with the form's "&" and "=", so these
    // characters in a client name cannot start another field.
    const std::string body =
        "cmd=" + formEscape(command) + "&hello=" + formEscape(hello) + "&proto=6";
    const auto request = vanto::newObject<curlpp::http::CHTTPRawPostRequest>(
        vanto::String(u"http://") + server + u"/cgi-bin/cddb.cgi",
        vanto::newObject<vanto::CStringInStream>(body.c_str()),
        vanto::String(u"application/x-www-form-urlencoded"));
    std::int32_t status = 0;
    {
        // The block releases the lock as soon as the exchange ends, before an error text is built.
        vanto::CScopedLock guard(getRequestLock());
        status = m_client->execute(request.get(), &response);
    }
    if (status != 200) {
        vanto::CStringFormat format(u"The CD database answered with HTTP status %d.");
        format.doInt(status, true);
        throw CPortalException(CPortalException::kRequestFailed, format.toString(), title);
    }
}

bool CPortalProvider::canHandle(const vanto::IURI& uri) const {
    // The setting is read at every call, so a changed web host counts at once.
    return isServiceUri(uri, readPortalSetting(kSettingFreeDBWebHost));
}

vanto::P<IPortal> CPortalProvider::createPortal() {
    return vanto::newObject<CFreeDB>();
}

std::string formEscape(const vanto::String& text) {
    std::string escaped;
    const std::u16string units = text.toStdU16String();
    std::size_t start = 0;
    // Blanks are cut out before the encoding, because a "+" put in earlier would be encoded
    // itself; a "+" of the text becomes %2B and stays distinct. The last piece is empty when the
    // text ends in a blank.
    while (true) {
        const std::size_t blank = units.find(u' ', start);
        escaped += freedbPercentEncode(std::u16string_view(units).substr(
            start, blank == std::u16string::npos ? std::u16string::npos : blank - start));
        if (blank == std::u16string::npos) {
            break;
        }
        escaped += '+';
        start = blank + 1;
    }
    return escaped;
}

}  // namespace portal::freedb
