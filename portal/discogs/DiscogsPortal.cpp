#include "portal/discogs/DiscogsPortal.h"

#include "portal/DiscogsValues.h"
#include "portal/PortalManager.h"
#include "portal/PortalSettings.h"
#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/python/PyObjectVariant.h"
#include "vanto/python/PythonInterpreter.h"

namespace portal::discogs {

namespace {

vanto::P<vanto::python::IPythonInterpreter>& interpreter() {
    return vanto::globalObject<vanto::python::IPythonInterpreter>();
}

vanto::String textOf(const vanto::CVariantMap& hit, const char16_t* key,
                     const char16_t* defaultValue) {
    return hit.getString(key, defaultValue);
}

vanto::P<ISearchResultItem> itemOf(const vanto::CVariantMap& hit) {
    return vanto::newObject<CSearchResultItem>(
        textOf(hit, u"title", u"Error"), textOf(hit, u"artist", u"Error"),
        textOf(hit, u"thumb_uri", u""), textOf(hit, u"image_uri", u""),
        textOf(hit, u"type", u"Error"));
}

vanto::P<vanto::CVariantArray> argumentsOf(std::initializer_list<vanto::String> texts) {
    const auto arguments = vanto::newObject<vanto::CVariantArray>();
    for (const vanto::String& text : texts) {
        arguments->add(vanto::newObject<vanto::CVariantString>(text).get());
    }
    return arguments;
}

}  // namespace

CPortal::CPortal() {
    interpreter()->initialize(*vanto::python::linkedPythonHome());
}

vanto::P<vanto::IURI> CPortal::getUri() const {
    const vanto::String host = readPortalSetting(kSettingDiscogsApiHost);
    return host.isEmpty() ? vanto::newObject<vanto::CURI>()
                          : vanto::newObject<vanto::CURI>(vanto::String(u"https://") + host + u"/");
}

vanto::P<vanto::IGUID> CPortal::getId() const {
    static const vanto::P<vanto::IGUID> id = vanto::getGUIDFactory()->createGUID(
        vanto::String(u"{5E0C7A42-9B1D-4F38-A6E2-71C4D8B3F905}"));
    return id;
}

vanto::P<ISearch> CPortal::createSearch() {
    return vanto::newObject<CSearch>();
}

vanto::P<ISearchResult> CPortal::search(ISearch& search) {
    const auto result = vanto::newObject<CSearchResult>();
    if (!getPortalManager()->ensurePortalPackage()) {
        return result;
    }
    const vanto::P<vanto::IVariant> module = interpreter()->importModule(kScriptModule);
    const vanto::P<vanto::IVariant> created = interpreter()->callFunction(
        module.get(), u"create_portal", argumentsOf({vanto::String(u"discogs")}).get());
    auto* const scriptPortal = vanto::interfaceCast<vanto::python::CPyObjectVariant>(created);
    if (scriptPortal == nullptr) {
        throw vanto::CCastError(created.get(), typeid(vanto::python::CPyObjectVariant));
    }
    const vanto::P<vanto::IVariant> answer = interpreter()->callFunction(
        scriptPortal, u"search", argumentsOf({search.getQuery(), search.getTitle()}).get());
    if (const auto* hits = vanto::interfaceCast<vanto::CVariantArray>(answer)) {
        for (std::int32_t i = 0; i < hits->getCount(); ++i) {
            if (const vanto::P<vanto::CVariantMap> hit = hits->getMap(i)) {
                result->addItem(itemOf(*hit));
            }
        }
    }
    return result;
}

bool CPortalProvider::canHandle(const vanto::IURI& uri) const {
    return isServiceUri(uri, readPortalSetting(kSettingDiscogsWebHost));
}

vanto::P<IPortal> CPortalProvider::createPortal() {
    return vanto::newObject<CPortal>();
}

}  // namespace portal::discogs
