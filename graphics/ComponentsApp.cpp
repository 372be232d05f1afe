/*
 * Keeps the picture sources in a list that only grows, so an index stays valid once given, and
 * defines the creator that makes the application object.
 */
#include "graphics/ComponentsApp.h"

namespace graphics::components {

void CApp::addImageProvider(const vanto::P<IImageProvider>& provider) {
    m_providers.push_back(provider);
}

vanto::P<IImageProvider> CApp::getImageProvider(int index) const {
    if (index < 0 || index >= getImageProviderCount()) {
        return nullptr;
    }
    return m_providers[static_cast<std::size_t>(index)];
}

vanto::P<IImageProvider> CApp::findImageProvider(int id) const {
    for (const vanto::P<IImageProvider>& provider : m_providers) {
        // addImageProvider accepts null entries; they hold an index but are skipped in this
        // search.
        if (provider && provider->getId() == id) {
            return provider;
        }
    }
    return nullptr;
}

}  // namespace graphics::components

void vanto::TGlobalObjectCreator<graphics::components::CApp>::create(
    vanto::P<graphics::components::CApp>& out) {
    out = vanto::newObject<graphics::components::CApp>();
}
