/*
 * Answers questions about the medium in a drive by asking the engine disc, and reads a data disc's
 * top level into a volume. The constructor notes which kinds of component the disc has, while
 * medium type, capacity and used space are asked from the engine on each call. Write speeds come
 * from a temporary data project aimed at this disc. A writer made here borrows the same engine
 * disc, and the volume is built by the first getVolume call and handed out again afterwards.
 */
#include "common/discaccess/AnvilDisc.h"

#include <cstdlib>
#include <memory>

#include "common/discaccess/AnvilDataProjectWriter.h"

namespace common::anvil::wx {

namespace {

bool isOneOf(std::int32_t type, std::initializer_list<std::int32_t> types) {
    for (const std::int32_t member : types) {
        if (member == type) {
            return true;
        }
    }
    return false;
}

// An absolute path with its links resolved, or the path itself when it is relative or cannot be
// resolved.
std::string resolvedPath(const std::string& path) {
    // realpath would resolve a relative path against the working directory, so such a path is
    // returned as it stands.
    if (path.empty() || path.front() != '/') {
        return path;
    }
    // Given a null buffer, realpath allocates its result with malloc, hence free as the deleter.
    // It returns null when, for example, the path does not exist.
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                               &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

// The range test relies on the engine numbering its CD types without a foreign type in between;
// the DVD and Blu-ray tests rely on the same for theirs.
bool isCDMedium(std::int32_t mediumType) {
    return mediumType >= PELK_MEDIUM_CD_ROM && mediumType <= PELK_MEDIUM_CD_RW;
}

bool isDVDMedium(std::int32_t mediumType) {
    return mediumType >= PELK_MEDIUM_DVD_ROM && mediumType <= PELK_MEDIUM_DVD_R_DL;
}

bool isBluRayMedium(std::int32_t mediumType) {
    return mediumType >= PELK_MEDIUM_BD_ROM && mediumType <= PELK_MEDIUM_BD_RE;
}

// CAnvilDataProjectWriter::erase turns down a medium outside this list before it makes an engine
// project.
bool isRewritableMedium(std::int32_t mediumType) {
    return isOneOf(mediumType, {PELK_MEDIUM_CD_RW, PELK_MEDIUM_DVD_RW, PELK_MEDIUM_DVD_PLUS_RW,
                                PELK_MEDIUM_DVD_RAM, PELK_MEDIUM_BD_RE});
}

bool isDoubleLayerMedium(std::int32_t mediumType) {
    return isOneOf(mediumType, {PELK_MEDIUM_DVD_PLUS_R_DL, PELK_MEDIUM_DVD_R_DL});
}

wxFileName listedFileSource(const std::vector<vanto::win32::MountEntry>& mounts,
                            const wxString& drivePath, const wxString& name) {
    const std::string device = drivePath.utf8_string();
    if (!device.empty()) {
        const std::string resolvedDevice = resolvedPath(device);
        // Of several mounts of the device, the last one mounted is the one that is seen.
        for (auto entry = mounts.rbegin(); entry != mounts.rend(); ++entry) {
            // Both sides are resolved because either may be a link: a drive path /dev/cdrom that
            // links to /dev/sr0 matches a table entry for /dev/sr0. The plain comparison comes
            // first and spares resolving equal names.
            if (entry->source == device || resolvedPath(entry->source) == resolvedDevice) {
                return wxFileName(wxString::FromUTF8(entry->mountPoint), name);
            }
        }
    }
    return wxFileName(drivePath, name);
}

CAnvilDisc::CAnvilDisc(const PelkEntryPoints& api, PELK_HANDLE instance, CPelkHandle disc,
                       const wxString& drivePath)
    : CAnvilBase(api, instance), m_disc(std::move(disc)), m_drivePath(drivePath) {
    // The parameter disc has already been moved into m_disc, so the engine is asked through the
    // member. A count of zero or less leaves all three flags false.
    const std::int32_t count = api.discGetComponentCount(m_disc.get());
    for (std::int32_t index = 0; index < count; ++index) {
        switch (api.discGetComponentType(m_disc.get(), index)) {
            case PELK_COMPONENT_DATA:
                m_hasData = true;
                break;
            case PELK_COMPONENT_AUDIO:
                m_hasAudio = true;
                break;
            case PELK_COMPONENT_VIDEO:
                m_hasVideo = true;
                break;
            default:
                break;
        }
    }
}

std::int32_t CAnvilDisc::mediumType() const {
    return api().discGetMediumType(disc());
}

bool CAnvilDisc::isEmpty() const {
    return api().discIsEmpty(disc()) == 1;
}

bool CAnvilDisc::isBluRay() const {
    return isBluRayMedium(mediumType());
}

bool CAnvilDisc::isCD() const {
    return isCDMedium(mediumType());
}

bool CAnvilDisc::isDVD() const {
    return isDVDMedium(mediumType());
}

bool CAnvilDisc::isRewritable() const {
    return isRewritableMedium(mediumType());
}

bool CAnvilDisc::isDoubleLayer() const {
    return isDoubleLayerMedium(mediumType());
}

std::int32_t CAnvilDisc::getMaxTitleLength() const {
    return api().discDataGetMaxTitleLength(disc());
}

std::int64_t CAnvilDisc::getCapacity() const {
    return api().discGetCapacityBytes(disc());
}

// The engine gives the used space as a fraction of the capacity, and the cast drops any part of a
// byte: 1001 bytes at 0.5 give 500 used, and getFreeBytes, as the remainder, 501.
std::int64_t CAnvilDisc::getUsedBytes() const {
    return static_cast<std::int64_t>(static_cast<double>(getCapacity()) *
                                     api().discGetUsedSpaceFraction(disc()));
}

std::int64_t CAnvilDisc::getFreeBytes() const {
    return getCapacity() - getUsedBytes();
}

wxArrayDouble CAnvilDisc::getWriteSpeeds() const {
    wxArrayDouble speeds;
    const CPelkHandle project(api(), api().createDataProject(instance()));
    if (!project) {
        return speeds;
    }
    // The same value as the writer's finalize policy, so the speeds are asked for a project that
    // closes the disc as writeData does.
    api().projectSetFinalizePolicy(project.get(), 1);
    if (api().projectSetDestDisc(project.get(), disc()) == 0) {
        return speeds;
    }
    const double* list = api().projectGetWriteSpeedList(project.get(), 1);
    // The list ends at the entry 0.0, and a null list gives no speeds. The values are copied while
    // the project that supplied the list is still held.
    for (; list != nullptr && *list != 0.0; ++list) {
        speeds.push_back(*list);
    }
    return speeds;
}

vanto::P<IDataProjectWriter> CAnvilDisc::createWriter() {
    return vanto::newObject<CAnvilDataProjectWriter>(api(), instance(), disc());
}

vanto::P<CDataVolume> CAnvilDataDisc::getVolume() {
    if (m_volume) {
        return m_volume;
    }
    // Stored before the listing is read, so when no cursor can be made, the volume with its title
    // but no items is kept and later calls return it without another try.
    m_volume = vanto::newObject<CDataVolume>();
    m_volume->setTitle(fromEngineText(api().discDataGetTitle(disc())));
    const CPelkHandle cursor(api(), api().discDataCreateCursor(disc(), nullptr));
    if (!cursor) {
        return m_volume;
    }
    const std::vector<vanto::win32::MountEntry> mounts = vanto::win32::readMountTable();
    const vanto::P<CFolder> root = m_volume->getRoot();
    while (api().dataCursorNext(cursor.get()) == 1) {
        const wxString name = fromEngineText(api().dataCursorGetName(cursor.get()));
        if (api().dataCursorIsFolder(cursor.get()) == 1) {
            // Folders are added without their contents, as the cursor is not taken below the top
            // level.
            root->addItem(vanto::newObject<CFolder>(name, wxFileName()));
        } else {
            const std::int64_t size = api().dataCursorGetSize(cursor.get());
            // A negative size becomes 0, since -1 converted to unsigned would read as
            // 18446744073709551615 bytes.
            root->addItem(vanto::newObject<CFile>(name, listedFileSource(mounts, drivePath(), name),
                                                  static_cast<std::uint64_t>(size < 0 ? 0 : size)));
        }
    }
    return m_volume;
}

}  // namespace common::anvil::wx
