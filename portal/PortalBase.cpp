/*
 * Stores a portal's parameters and listeners and passes transfer progress to the listeners. A
 * client's report enters notifyTransfer, becomes a CCallbackData record, and notifyListeners
 * offers it to the entries in order; the answer travels back the same way.
 */
#include "portal/PortalBase.h"

#include "vanto/data/FileSystem.h"

namespace portal {

CPortalBase::CPortalBase()
    : m_listeners(vanto::newObject<vanto::TFrailArray<IPortalListener>>()),
      m_requestLock(vanto::createMutex()) {}

CPortalBase::~CPortalBase() {
    removeAllListeners();
}

bool CPortalBase::login(vanto::gui::IWindow*) {
    return true;
}

void CPortalBase::setParam(std::int32_t id, const vanto::String& value) {
    m_params[id] = value;
}

vanto::String CPortalBase::getParam(std::int32_t id, const vanto::String& defaultValue) const {
    const auto found = m_params.find(id);
    // An id stored with an empty text returns that text, not the default.
    return found == m_params.end() ? defaultValue : found->second;
}

vanto::P<vanto::IFileSystem> CPortalBase::createFileSystem() {
    return nullptr;
}

void CPortalBase::addListener(IPortalListener* listener) {
    if (listener != nullptr) {
        m_listeners->add(listener, false);
    }
}

void CPortalBase::addOwnedListener(IPortalListener* listener) {
    if (listener != nullptr) {
        m_listeners->add(listener, true);
    }
}

void CPortalBase::removeListener(IPortalListener* listener) {
    m_listeners->remove(listener);
}

void CPortalBase::removeAllListeners() {
    while (m_listeners->getCount() > 0) {
        const auto first = m_listeners->get(0);
        // A refused removal ends the loop, which would otherwise spin on the same first entry.
        if (!m_listeners->remove(first.get())) {
            break;
        }
    }
}

bool CPortalBase::notifyListeners(ICallbackData& data) {
    for (std::int32_t i = 0; i < m_listeners->getCount(); ++i) {
        const auto listener = m_listeners->get(i);
        // An entry that yields no listener is skipped and does not count as a wish to abort.
        if (listener && !listener->onProgress(data)) {
            return false;
        }
    }
    return true;
}

bool CPortalBase::notifyTransfer(const vanto::String& name, std::int32_t direction,
                                 std::int64_t total, std::int64_t done, std::int64_t speed) {
    // The two numberings differ: direction 1 becomes kUpload, which is 2, and any other direction
    // becomes kDownload, which is 1.
    const auto data = vanto::newObject<CCallbackData>(
        direction == 1 ? ICallbackData::kUpload : ICallbackData::kDownload, name, total, done,
        speed);
    return notifyListeners(*data);
}

}  // namespace portal
