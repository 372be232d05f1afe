/*
 * Derives the skin server's base address from the settings and holds the probe, the redirects, the
 * page's navigations and the package download to it. Both transfers run through fetch, whose
 * listener notes a departure from the server and whose result turns failures into 0, so callers
 * need only compare with 200. The browser listener just records the chosen package address and
 * ends the dialog; the download is a separate call made afterwards with the same base. An empty
 * base matches no address, so a missing setting stops probe, capture and download alike.
 */
#include "kelvad/skindlg/SkinDownload.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include <wx/thread.h>

#include "curlpp/CurlException.h"
#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/util/ThemePage.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/data/JsonPrinter.h"
#include "vanto/data/Variant.h"
#include "vanto/data/VariantContainers.h"

namespace {

using curlpp::http::IHTTPListener;

// Keeps the windows served during a transfer and stops one that a redirect sent away from the
// skin server.
class CTransferListener : public vanto::CObject, public IHTTPListener {
public:
    explicit CTransferListener(vanto::String base) : m_base(std::move(base)) {}
    // Only sets the flag and answers true either way; the departure takes effect through
    // onProgress and the last test in fetch.
    bool onRedirect(const vanto::IURI& target) override {
        if (!isOnSkinServer(target, m_base)) {
            m_left = true;
        }
        return true;
    }
    void onLocation(const vanto::IURI& location) override {
        if (!isOnSkinServer(location, m_base)) {
            m_left = true;
        }
    }
    bool onProgress(std::int32_t, std::int64_t, std::int64_t, std::int64_t) override {
        // On the GUI thread the system's workers keep the windows served; a transfer on a
        // worker thread leaves them alone.
        const vanto::P<vanto::ISystem>& system = vanto::getSystem();
        if (system && wxThread::IsMain()) {
            system->doWork();
        }
        return !m_left;
    }
    bool LeftServer() const { return m_left; }

private:
    vanto::String m_base;
    // Never goes back to false, so a redirect chain that leaves the server and returns to it still
    // counts as having left.
    bool m_left = false;
};

// Writes the body into a file.
class CFileResponse : public curlpp::http::CHTTPBaseResponse {
public:
    // The name is taken as UTF-8, and an existing file is emptied at once. A failed open does not
    // throw, so IsOpen has to be asked before the transfer starts.
    explicit CFileResponse(const std::string& file)
        : m_out(std::filesystem::u8path(file), std::ios::binary | std::ios::trunc) {}
    vanto::String getBodyText() override { return vanto::String(); }
    std::int32_t writeBody(const void* data, std::int32_t count) override {
        m_out.write(static_cast<const char*>(data), count);
        // A stream that has failed, on a full disk for example, stays failed, so this block and
        // the later ones report 0 bytes taken instead of their count.
        return m_out ? count : 0;
    }
    void complete() override { m_out.flush(); }
    bool IsOpen() const { return m_out.is_open(); }

private:
    std::ofstream m_out;
};

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An explicit port wins; otherwise the scheme supplies it, so an https address without a port
// equals the same one with ":443". Other schemes without a port give -1.
int portOf(const vanto::IURI& uri) {
    if (uri.getPort() >= 0) {
        return uri.getPort();
    }
    return uri.isScheme(vanto::String("https"))  ? 443
           : uri.isScheme(vanto::String("http")) ? 80
                                                 : -1;
}

// GET of the address through a client with the transfer listener: the status, 0 when the
// transfer failed or left the server.
int fetch(const vanto::IURI& uri, const vanto::String& base, curlpp::http::IHTTPResponse& body) {
    // Both exception families end here as 0, a value no HTTP status has, so callers need no
    // handlers of their own.
    try {
        const vanto::P<curlpp::http::IHTTPClient> client = curlpp::http::newHTTPClient();
        const auto listener = vanto::newObject<CTransferListener>(base);
        client->addListener(listener.get());
        const auto request = vanto::newObject<curlpp::http::CHTTPGetRequest>(uri);
        const int status = client->execute(request.get(), &body);
        client->removeListener(listener.get());
        // The final address is tested besides the listener's flag, so a 200 from another host
        // becomes 0 even if no callback noticed the move.
        const vanto::P<vanto::IURI> effective = client->getEffectiveURL();
        if (listener->LeftServer() || (effective && !isOnSkinServer(*effective, base))) {
            return 0;
        }
        return status;
    } catch (const vanto::CException&) {
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

vanto::String skinServerAddress() {
    IAppServices* const services = getAppServices();
    if (services == nullptr) {
        return vanto::String();
    }
    const std::u16string server =
        services->GetProfileString(kThemeServerSection, kThemeServerSetting, std::u16string());
    if (server.empty() || !isValidServerName(server)) {
        return vanto::String();
    }
    // With the scheme fixed here, isOnSkinServer also rejects plain http addresses of the same
    // host, because it compares schemes.
    const std::u16string address = u"https://" + server;
    return vanto::String(address.c_str(), static_cast<std::int32_t>(address.size()));
}

bool isOnSkinServer(const vanto::IURI& uri, const vanto::String& base) {
    if (base.isEmpty()) {
        return false;
    }
    const vanto::CURI server(base);
    // A relative address has no scheme and fails first. Hosts are compared in lower case because
    // host names ignore case; the path plays no part.
    return uri.hasScheme() && uri.isScheme(server.getScheme()) &&
           lower(uri.getHost().toStdString()) == lower(server.getHost().toStdString()) &&
           portOf(uri) == portOf(server);
}

bool isSkinPackageAddress(const vanto::IURI& uri) {
    if (!uri.hasFileName()) {
        return false;
    }
    const std::string name = uri.getFileName().toStdString();
    // The last dot decides: in "Blue.v2.TWSKIN" it is at index 7, and the tail ".TWSKIN" matches
    // once lowered. A name without a dot is no package.
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && lower(name.substr(dot)) == ".twskin";
}

bool probeSkinServer(const vanto::String& base) {
    if (base.isEmpty()) {
        return false;
    }
    const auto body = vanto::newObject<curlpp::http::CHTTPResponse>();
    // The body is collected in memory and dropped; only the status counts.
    return fetch(vanto::CURI(base + vanto::String("/test.html")), base, *body) == 200;
}

webbrowser::TFormFields skinPageFields(const CSkinArray& skins) {
    IAppServices* const services = getAppServices();
    const auto text = [](const std::u16string& value) {
        return vanto::String(value.c_str(), static_cast<std::int32_t>(value.size()));
    };
    // Without services the four texts are empty strings, so the page finds the same keys in every
    // case.
    const auto data = vanto::newObject<vanto::CVariantMap>();
    data->setString(vanto::String("name"),
                    services ? text(services->GetAppName()) : vanto::String());
    data->setString(vanto::String("version"),
                    services ? text(services->GetShortVersion()) : vanto::String());
    data->setString(vanto::String("productcode"),
                    services ? text(services->GetProductCode()) : vanto::String());
    data->setString(vanto::String("language"),
                    services ? text(services->GetLanguageIsoCode()) : vanto::String());
    const auto guids = vanto::newObject<vanto::CVariantArray>();
    for (int index = 0; index < skins.GetCount(); ++index) {
        guids->add(vanto::newObject<vanto::CVariantString>(skins.GetAt(index)->GetGuid()).get());
    }
    data->set(vanto::String("installed_guids"), guids.get());
    const auto translations = vanto::newObject<vanto::CVariantMap>();
    for (const auto& [key, value] : themePageTexts()) {
        translations->setString(key, value);
    }
    return {{vanto::String("data"), vanto::jsonValueToString(data, false)},
            {vanto::String("translations"), vanto::jsonValueToString(translations, false)}};
}

int downloadSkinPackage(const vanto::IURI& uri, const vanto::String& base,
                        const std::string& file) {
    if (!isOnSkinServer(uri, base)) {
        return 0;
    }
    int status = 0;
    {
        // The inner block releases the response, and with it the open stream, before the removal
        // below; Windows would refuse to delete a file still held open by it.
        const auto body = vanto::newObject<CFileResponse>(file);
        if (!body->IsOpen()) {
            return 0;
        }
        status = fetch(uri, base, *body);
    }
    // An error answer such as 404 may have written its own body into the file, which must not be
    // left behind as a package. The error_code overload keeps a failed removal from throwing, so
    // the status still reaches the caller.
    if (status != 200) {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::u8path(file), ignored);
    }
    return status;
}

// The server test comes first, so a package name on another host is refused and not captured.
// False after a capture keeps the browser from fetching the package itself.
bool CSkinSelectionDlgWebBrowserListener::onBeforeNavigate(const vanto::IURI& uri) {
    if (!isOnSkinServer(uri, m_base)) {
        return false;
    }
    if (!isSkinPackageAddress(uri)) {
        return true;
    }
    // A new object built from the text stays valid after the browser's reference is gone, since
    // the address is read once the dialog has closed.
    m_captured = vanto::newObject<vanto::CURI>(uri.toString());
    // EndModal is only allowed while the dialog runs modally; otherwise the capture is recorded
    // and nothing is closed.
    if (m_browser != nullptr && m_browser->IsModal()) {
        m_browser->EndModal(kSkinPackageChosen);
    }
    return false;
}

bool CSkinSelectionDlgWebBrowserListener::onNewWindow(const vanto::IURI&) {
    return false;
}
