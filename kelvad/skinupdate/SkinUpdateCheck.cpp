/*
 * Gathers what is sent, posts it and turns the answer into stored time stamps and notice flags.
 * collectSkinUpdateRequest reads the settings up front, so the exchange in runSkinUpdateCheck
 * needs the application only to store the answer. A listener on the client ends the transfer on
 * stop or at the deadline, and only a 200 reply goes on to storeSkinUpdateReply. The stamps link
 * one check to the next: what a reply stores, the next request sends back.
 */
#include "kelvad/skinupdate/SkinUpdateCheck.h"

#include <exception>

#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "kelvad/skinupdate/SkinUpdateKinds.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/util/ThemePage.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/JsonPrinter.h"

namespace {

using Clock = std::chrono::steady_clock;

vanto::String text(const std::u16string& value) {
    return vanto::String(value.c_str(), static_cast<std::int32_t>(value.size()));
}

// The edition the server is told of: one edition is built.
constexpr char16_t kEdition[] = u"standard";

// Ends the transfer once the checker stops or the time limit has passed.
class CStopListener : public vanto::CObject, public curlpp::http::IHTTPListener {
public:
    // The stop flag is held by reference, so it must outlive the listener. The deadline is a point
    // on the steady clock, which changes of the system time do not move.
    CStopListener(const std::atomic<bool>& stop, Clock::time_point deadline)
        : m_stop(stop), m_deadline(deadline) {}
    bool onRedirect(const vanto::IURI&) override { return true; }
    void onLocation(const vanto::IURI&) override {}
    // False ends the transfer. Both conditions are looked at only when the client reports
    // progress, so an abort waits for the next report.
    bool onProgress(std::int32_t, std::int64_t, std::int64_t, std::int64_t) override {
        return !m_stop.load() && Clock::now() < m_deadline;
    }

private:
    const std::atomic<bool>& m_stop;
    Clock::time_point m_deadline;
};

}  // namespace

std::optional<SSkinUpdateRequest> collectSkinUpdateRequest(IAppServices& app) {
    try {
        const std::u16string server =
            app.GetProfileString(kThemeServerSection, kThemeServerSetting, u"");
        // Tested before the name is joined into the address, so a setting that carries a path and
        // a query yields no request.
        if (server.empty() || !isValidServerName(server)) {
            return std::nullopt;
        }
        SSkinUpdateRequest request;
        request.address =
            vanto::newObject<vanto::CURI>(text(u"https://" + server + kUpdateCheckPath));
        request.product = themePageParameters(text(app.GetAppName()), text(app.GetLongVersion()),
                                              text(app.GetProductCode()), text(kEdition),
                                              text(app.GetLanguageIsoCode()));
        if (!request.product) {
            return std::nullopt;
        }
        // Every kind gets an entry, with an empty stamp when none is stored, so a first check
        // still names all four kinds.
        for (const SSkinUpdateKind& kind : kSkinUpdateKinds) {
            request.stamps[text(kind.kind)] =
                text(app.GetProfileString(kind.section, kind.stampValue, u""));
        }
        return request;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void storeSkinUpdateReply(const vanto::String& body, IAppServices& app) {
    if (body.isNull() || body.isEmpty() || body == vanto::String("false")) {
        return;
    }
    vanto::CJsonParser parser;
    const vanto::P<vanto::IVariant> root = parser.parse(body);
    // A plain pointer into root, which must stay alive until the loop is done.
    const vanto::CVariantMap* const reply = vanto::interfaceCast<vanto::CVariantMap>(root);
    if (reply == nullptr) {
        return;
    }
    // Inside an object the string "false" speaks for one kind: {"twskin":"T1","cedtheme":"false"}
    // stores T1 for the first and leaves the second's stamp and flag alone.
    const vanto::String nothingNew("false");
    for (const SSkinUpdateKind& kind : kSkinUpdateKinds) {
        const vanto::String name = text(kind.kind);
        if (!reply->hasKey(name)) {
            continue;
        }
        // A member that is no string counts as the empty time stamp.
        const vanto::String stamp = reply->getString(name, vanto::String(""));
        if (stamp == nothingNew) {
            continue;
        }
        // The flag first: a stamp stored without it would make the server's next answer say
        // nothing is new, and the notice would be lost.
        if (!app.WriteProfileInt(kind.section, kind.flagValue, 1) ||
            !app.WriteProfileString(kind.section, kind.stampValue, stamp.toStdU16String())) {
            // Kinds handled before the failed write keep their new values; those after it are not
            // touched.
            return;
        }
    }
}

void runSkinUpdateCheck(const SSkinUpdateRequest& request, IAppServices& app,
                        const std::atomic<bool>& stop, std::chrono::milliseconds timeLimit) {
    try {
        const vanto::P<curlpp::http::IHTTPClient> client = curlpp::http::newHTTPClient();
        const vanto::P<curlpp::http::CHTTPPostRequest> post =
            curlpp::http::newHTTPPostRequest(*request.address);
        const auto stamps = vanto::newObject<vanto::CVariantMap>();
        for (const auto& [kind, stamp] : request.stamps) {
            stamps->setString(kind, stamp);
        }
        // The stamps go into a new map made from the product data, as the request itself is const.
        const auto product = vanto::newObject<vanto::CVariantMap>(*request.product);
        product->set(vanto::String("timestamps"), stamps.get());
        post->addPostData(vanto::String("data"), vanto::jsonValueToString(product, false));
        post->addPostData(vanto::String("version"), vanto::String("2"));

        // The limit counts from here, before execute connects, so connecting uses up part of it.
        const auto listener = vanto::newObject<CStopListener>(stop, Clock::now() + timeLimit);
        client->addListener(listener.get());
        const vanto::P<curlpp::http::CHTTPResponse> response = curlpp::http::newHTTPResponse();
        const std::int32_t status = client->execute(post.get(), response.get());
        client->removeListener(listener.get());
        // Stop may be raised after the last progress report, with the reply already complete;
        // testing it again drops that reply.
        if (status != 200 || stop.load()) {
            return;
        }
        storeSkinUpdateReply(response->getBodyText(), app);
    } catch (const vanto::CException&) {
        // Network, HTTP and parse errors end the check; the settings stay as they were.
    } catch (const std::exception&) {
        // As above: nothing of a failed check may reach the worker's end.
    }
}
