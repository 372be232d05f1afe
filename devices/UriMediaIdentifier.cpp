/*
 * Answers questions about one URI: what kind of drive it is on, whether a usable medium is there,
 * what to show for it and which id names the medium. The constructor does the groundwork in order:
 * it turns a shellid URI into a file URI where it can, looks up the volume and creates the WMI
 * manager. The methods then work from these members, any of which can be missing. The four drive
 * questions meet in driveTest, which answers yes, no or unknown.
 */
#include "devices/UriMediaIdentifier.h"

#include <exception>

#include "devices/MediaTrace.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/System.h"
#include "vanto/win32/FileSystemVolume.h"
#include "vanto/win32/ItemIDList.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/System.h"

namespace MediaDetectionLib {

using vanto::IURI;
using vanto::P;
using vanto::String;

namespace {

bool isBlank(const IURI* uri) {
    return uri == nullptr || uri->isEmpty();
}

String trimSpaces(const String& text) {
    return text.isNull() ? text : String(text->trim(u' '));
}

// The "file" URI of a "shellid" item; null when the item has no place in the file system.
P<IURI> fileUriOfShellItem(const IURI& uri) {
    const P<vanto::win32::CItemIDList> list = vanto::win32::itemIDListFromShellIdUri(uri);
    auto* system = vanto::interfaceCast<vanto::win32::IWin32System>(vanto::getSystem());
    return list && system ? system->getUriFromItemIdList(list->get(), false) : nullptr;
}

struct DriveTestTexts {
    const char* stdFailure;
    const char* otherFailure;
};

}  // namespace

// The constructor tests the first two services before use, so a set without them still works, with
// fewer answers. The WMI manager comes from a function, so each identifier gets its own when it is
// constructed.
MediaIdentifierServices MediaIdentifierServices::system() {
    // The Computer folder of the shell, whose entries are the drives.
    constexpr std::int32_t kComputerFolder = 11;
    return {vanto::getFileSystemManager(),
            [] { return vanto::newObject<vanto::win32::CWmiVolumeManager>(); },
            [] { return vanto::getSystem()->getStandardFolder(kComputerFolder); }};
}

// A URI without a scheme counts as a local path, and shellid counts even when the constructor
// found no file URI for it.
bool isWin32Uri(const IURI* uri) {
    if (isBlank(uri)) {
        return false;
    }
    return !uri->hasScheme() || uri->isScheme(String("file")) || uri->isScheme(String("shellid"));
}

bool isWpdUri(const IURI* uri) {
    return !isBlank(uri) && uri->isScheme(String("wpd"));
}

bool isWmdUri(const IURI* uri) {
    return !isBlank(uri) && uri->isScheme(String("wmd"));
}

P<vanto::IFileSystemVolume> findVolume(const IURI* uri, vanto::IFileSystemManager& fileSystems) {
    if (isBlank(uri)) {
        return nullptr;
    }
    const P<IURI> copy = uri->clone();
    try {
        return fileSystems.getVolume(*copy);
    } catch (const vanto::CError&) {
        return nullptr;
    }
}

// An empty or null URI ends the work early and leaves volume and WMI manager null, so the methods
// test for them. The shellid step comes before the volume lookup because m_volume must belong to
// the URI that the methods go on to use.
CUriMediaIdentifier::CUriMediaIdentifier(const IURI* uri, MediaIdentifierServices services)
    : m_services(std::move(services)), m_uri(uri ? uri->clone() : nullptr) {
    if (!hasUri()) {
        return;
    }
    if (m_uri->isScheme(String("shellid"))) {
        try {
            if (const P<IURI> file = fileUriOfShellItem(*m_uri); file && !file->isEmpty()) {
                m_uri = file->clone();
            }
        } catch (...) {
            // The item stays as it was named.
        }
    }
    if (m_services.fileSystems) {
        m_volume = findVolume(m_uri.get(), *m_services.fileSystems);
    }
    if (m_services.createVolumeManager) {
        m_wmiManager = m_services.createVolumeManager();
    }
}

bool CUriMediaIdentifier::hasUri() const {
    return !isBlank(m_uri.get());
}

// Dereferences m_uri, so callers check hasUri first.
String CUriMediaIdentifier::unescapedPath() const {
    return m_uri->getPath();
}

// Without a WMI manager the result stays 0, which driveTest does not count as a sign of an
// external disk.
std::int32_t CUriMediaIdentifier::wmiDriveType() {
    // A type of 0 (unknown) is asked again next time.
    if (m_wmiDriveType == 0 && m_wmiManager) {
        m_wmiDriveType = m_wmiManager->getDriveType(unescapedPath());
    }
    return m_wmiDriveType;
}

std::int32_t CUriMediaIdentifier::isWin32CdDrive() {
    return driveTest(Test::CdDrive);
}

std::int32_t CUriMediaIdentifier::isWin32HardDiscDrive() {
    return driveTest(Test::HardDisc);
}

std::int32_t CUriMediaIdentifier::isWin32NetworkDrive() {
    return driveTest(Test::NetworkDrive);
}

std::int32_t CUriMediaIdentifier::isWin32RemovableDrive() {
    return driveTest(Test::RemovableDrive);
}

// The order of the checks decides the answer. A wpd URI gives yes for RemovableDrive and no for
// the other tests, with no volume needed; a local URI whose volume is missing or offers no
// IWin32FileSystemVolume gives unknown. An exception is traced and ends as unknown too. kTexts is
// indexed by test, so its rows must follow the order of the Test values.
std::int32_t CUriMediaIdentifier::driveTest(Test test) {
    static constexpr DriveTestTexts kTexts[] = {
        {"CUriMediaIdentifier::isWin32CdDrive -> EXCEPTION (std):\n",
         "CUriMediaIdentifier::isWin32CdDrive -> unknown EXCEPTION"},
        {"CUriMediaIdentifier::isWin32HardDiscDrive -> EXCEPTION (std) during getDriveType "
         "check\n",
         "CUriMediaIdentifier::isWin32HardDiscDrive -> EXCEPTION during getDriveType check"},
        {"CUriMediaIdentifier::isWin32NetworkDrive -> EXCEPTION (std):\n",
         "CUriMediaIdentifier::isWin32NetworkDrive -> unknown EXCEPTION"},
        {"CUriMediaIdentifier::isWin32RemovableDrive -> EXCEPTION (std) during "
         "isRemovableDrive check\n",
         "CUriMediaIdentifier::isWin32RemovableDrive -> EXCEPTION during isRemovableDrive "
         "check"},
    };
    if (!hasUri()) {
        return kDriveAnswerUnknown;
    }
    // Has to stand before the isWin32Uri check, which would answer no for these schemes.
    if (test == Test::RemovableDrive && (isWpdUri(m_uri.get()) || isWmdUri(m_uri.get()))) {
        return kDriveAnswerYes;
    }
    if (!isWin32Uri(m_uri.get())) {
        return kDriveAnswerNo;
    }
    auto* local = vanto::interfaceCast<vanto::win32::IWin32FileSystemVolume>(m_volume);
    if (!local) {
        return kDriveAnswerUnknown;
    }
    const DriveTestTexts& texts = kTexts[static_cast<int>(test)];
    try {
        switch (test) {
            case Test::CdDrive:
                return local->isCdRom(*m_uri) ? kDriveAnswerYes : kDriveAnswerNo;
            case Test::NetworkDrive:
                return local->isRemote(*m_uri) ? kDriveAnswerYes : kDriveAnswerNo;
            case Test::HardDisc: {
                if (local->getDriveType(*m_uri) != vanto::win32::kDriveFixed) {
                    return kDriveAnswerNo;
                }
                // A drive reported as fixed can still be an external disk, so WMI has the last
                // word. RemovableDrive uses the same condition with the answers swapped: type 2
                // gives no here and yes there, type 0 gives yes here and no there.
                const std::int32_t wmi = wmiDriveType();
                return wmi == 2 || wmi == vanto::win32::kDriveExternalDisk ? kDriveAnswerNo
                                                                           : kDriveAnswerYes;
            }
            case Test::RemovableDrive: {
                const std::uint32_t type = local->getDriveType(*m_uri);
                if (type == vanto::win32::kDriveRemovable) {
                    return kDriveAnswerYes;
                }
                if (type != vanto::win32::kDriveFixed) {
                    return kDriveAnswerNo;
                }
                const std::int32_t wmi = wmiDriveType();
                return wmi == 2 || wmi == vanto::win32::kDriveExternalDisk ? kDriveAnswerYes
                                                                           : kDriveAnswerNo;
            }
        }
    } catch (const std::exception& error) {
        traceMedia(String(texts.stdFailure) + exceptionText(error) + "\n");
    } catch (...) {
        traceMedia(String(texts.otherFailure));
    }
    return kDriveAnswerUnknown;
}

// The shallow form only says that a volume object was found. The deep form wants a free space of 0
// or more, so a full medium counts. A wpd or wmd URI gets a second chance: one listed folder with
// a known space is enough.
bool CUriMediaIdentifier::hasUsableVolume(bool deep) {
    if (!m_volume) {
        return false;
    }
    if (!deep) {
        return true;
    }
    try {
        if (m_volume->getFreeSpace() >= 0) {
            return true;
        }
    } catch (...) {
        // A drive without a medium cannot tell its free space; a device may still answer.
    }
    if (!hasUri() || !(isWpdUri(m_uri.get()) || isWmdUri(m_uri.get()))) {
        return false;
    }
    try {
        // fileSystems needs no test here: m_volume was found through it, so it is set.
        const P<vanto::IFileObjectCursor> cursor =
            m_services.fileSystems->createFolderContentsCursor(*m_uri);
        while (cursor && cursor->next()) {
            const P<IURI> item = cursor->getUri();
            if (!item || item->isEmpty()) {
                continue;
            }
            const String path = item->getPath();
            if (path.isNull() || !path->endsWith("/")) {
                continue;
            }
            if (m_services.fileSystems->getAvailableSpaceInFolder(*item) >= 0) {
                return true;
            }
        }
    } catch (...) {
        // A device that cannot be listed has no usable volume.
    }
    return false;
}

// Tries the volume's label, then the path, then the URI's text. A label of nothing but spaces is
// trimmed to an empty one and passed over.
String CUriMediaIdentifier::getDisplayName() {
    if (!hasUri()) {
        return String("");
    }
    String name("");
    if (m_volume) {
        try {
            // The framework's volumes name themselves by their label.
            const String label = trimSpaces(m_volume->getName());
            if (!label.isNull() && !label.isEmpty()) {
                return label;
            }
        } catch (const vanto::CError&) {
            // An unreadable label leaves the place alone to show.
        }
    }
    if (!m_uri->hasScheme() || m_uri->isScheme(String("file"))) {
        const String path = vanto::globalObject<vanto::IPathes>()->uriToPath(*m_uri, false);
        if (!path.isNull()) {
            name += path;
        }
    } else if (const String path = unescapedPath(); !path.isNull()) {
        name += path;
    }
    if (name.isEmpty()) {
        name = m_uri->toUTF8String().replaceAll(m_uri->getScheme(), String(""));
    }
    return name;
}

// Joins the physical serial, without its leading zeros, and the volume serial: 000A12 and 3054
// give A12-3054. If the physical serial is missing or all zeros, 3054 stands alone without a dash;
// without a volume serial the result is A12.
String CUriMediaIdentifier::getMediumId(const String& volumeSerial) {
    if (!hasUri() || !m_volume) {
        return String("");
    }
    String id("");
    try {
        const String physical = m_volume->getPhysicalSerialNumber(*m_uri);
        if (!physical.isNull()) {
            id = String(physical->trimStart(u'0'));
        }
    } catch (const vanto::CError&) {
        // Without a physical serial the volume serial alone names the medium.
    }
    if (!volumeSerial.isNull() && !volumeSerial.isEmpty()) {
        if (id.getLength() > 1) {
            id += "-";
        }
        id += volumeSerial;
    }
    return trimSpaces(id);
}

// Asks only for file URIs and URIs without a scheme; wpd, wmd and unresolved shellid URIs give an
// empty text. A null from the manager becomes empty as well, so callers need no null test.
String CUriMediaIdentifier::getWin32VolumeSerialNumber() {
    if (!hasUri() || (m_uri->hasScheme() && !m_uri->isScheme(String("file")))) {
        return String("");
    }
    if (!m_wmiManager) {
        return String("");
    }
    const String serial = m_wmiManager->getVolumeSerialNumberDecimal(unescapedPath());
    return serial.isNull() ? String("") : serial;
}

}  // namespace MediaDetectionLib
