/*
 * Each disc object holds one engine reference through its CDiscHandle and passes that handle with
 * every question it puts to the engine itself.
 */
#include "isobrowser/Discs.h"

#include "isobrowser/DataDiscFileObjectCursor.h"

namespace pelk2::utils {

// The URI is cloned, so the disc does not share the caller's object; a null source stays null.
CDiscHandle::CDiscHandle(PELK_HANDLE disc, const vanto::P<vanto::IURI>& sourceUri)
    : m_disc(disc), m_sourceUri(sourceUri ? sourceUri->clone() : nullptr) {
    engine().addRef(m_disc);
}

CDiscHandle::~CDiscHandle() {
    engine().release(m_disc);
}

bool CDataDisc::isVirtual() {
    return engine().discIsVirtual(m_disc.handle()) == 1;
}

vanto::String CDataDisc::getTitle() {
    return fromEngineText(engine().discDataGetTitle(m_disc.handle()));
}

vanto::P<CDataDiscFileObjectCursor> CDataDisc::createCursor(const vanto::String& path) {
    return vanto::newObject<CDataDiscFileObjectCursor>(vanto::P<IDataDisc>(this), path);
}

bool CAudioDisc::isVirtual() {
    return engine().discIsVirtual(m_disc.handle()) == 1;
}

std::int32_t CAudioDisc::getTrackCount() {
    return engine().discGetTrackCount(m_disc.handle());
}

// One mixed disc adds three references to the engine disc, its own and one for each part, and each
// CDiscHandle releases its own.
CMixedDisc::CMixedDisc(PELK_HANDLE disc, const vanto::P<vanto::IURI>& sourceUri)
    : m_disc(disc, sourceUri),
      m_dataPart(vanto::newObject<CDataDisc>(disc, sourceUri)),
      m_audioPart(vanto::newObject<CAudioDisc>(disc, sourceUri)) {}

bool CMixedDisc::isVirtual() {
    return engine().discIsVirtual(m_disc.handle()) == 1;
}

// The cursor gets the data part as its disc, not this mixed disc.
vanto::P<CDataDiscFileObjectCursor> CMixedDisc::createCursor(const vanto::String& path) {
    return m_dataPart->createCursor(path);
}

}  // namespace pelk2::utils
