#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::gui {

// The loaders of a manager in registration order, held, with the table that leads from a
// lower-case file-name extension to the loader registered last for it (the table refers to
// loaders the list holds). Loader is an interface with getSupportedExtensions. No lock: the
// manager's rules apply.
template <class Loader>
class TLoaderRegistry {
public:
    void add(Loader* loader) {
        if (!loader) {
            return;
        }
        m_loaders.emplace_back(loader);
        for (const String& extension : loader->getSupportedExtensions()) {
            m_byExtension[extension.toLowerCase()] = loader;
        }
    }

    // Removes the loader; false when it was not registered. The table keeps its entries.
    bool remove(Loader* loader) {
        const auto found = std::find(m_loaders.begin(), m_loaders.end(), loader);
        if (found == m_loaders.end()) {
            return false;
        }
        m_loaders.erase(found);
        return true;
    }

    void forgetAllExtensions() { m_byExtension.clear(); }
    void forgetExtensionsOf(const Loader* loader) {
        std::erase_if(m_byExtension,
                      [loader](const auto& entry) { return entry.second == loader; });
    }

    // The loader for the URI's extension, or null.
    P<Loader> findFor(const IURI* uri) const {
        if (!uri || !uri->hasExtension()) {
            return nullptr;
        }
        const auto found = m_byExtension.find(uri->getExtension().toLowerCase());
        return found == m_byExtension.end() ? nullptr : P<Loader>(found->second);
    }

    // A copy of the list, so that a loader may register or leave while it is asked.
    std::vector<P<Loader>> loaders() const { return m_loaders; }

    // Every loader's extensions in registration order, duplicates kept.
    std::vector<String> extensions() const {
        std::vector<String> all;
        for (const P<Loader>& loader : m_loaders) {
            const std::vector<String> own = loader->getSupportedExtensions();
            all.insert(all.end(), own.begin(), own.end());
        }
        return all;
    }

private:
    std::vector<P<Loader>> m_loaders;
    std::map<String, Loader*> m_byExtension;
};

}  // namespace vanto::gui
