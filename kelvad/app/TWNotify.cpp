/*
 * Writes the XML files for the helper programs and starts the helpers. A caller sets the
 * application values first, lets WriteAppValues add them to a section of its document, prints that
 * document with WriteTempFile and passes a parameter text to StartHelper. WriteTempFile gets its
 * path from UniqueTempFile or TransferFile, and both report failure as an empty path.
 */
#include "kelvad/app/TWNotify.h"

#include <tinyxml.h>

#include "kelvad/support/TempFileContainer.h"
#include "kelvad/support/XmlPrint.h"
#include "vanto/core/Process.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/win32/OwnFiles.h"
#include "vanto/win32/Process.h"

namespace {

constexpr const char16_t* kTransferFileKey = u"transferfile";

std::string utf8(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

}  // namespace

CTWNotify::CTWNotify(SPlaces places) : m_places(std::move(places)) {}

// The helpers read their files without COM here: nothing to initialise or end.
CTWNotify::~CTWNotify() = default;

// Has to run before WriteAppValues, which otherwise writes the three attributes with empty texts.
void CTWNotify::SetAppValues(const std::u16string& path, const std::u16string& shortcutName,
                             const std::u16string& appModelId) {
    m_path = path;
    m_shortcutName = shortcutName;
    m_appModelId = appModelId;
}

void CTWNotify::WriteAppValues(TiXmlElement& section) const {
    TiXmlElement values("appvalues");
    values.SetAttribute("path", utf8(m_path));
    values.SetAttribute("appmodelid", utf8(m_appModelId));
    values.SetAttribute("shortcutname", utf8(m_shortcutName));
    // TinyXML inserts a copy of the element, so the local one may go out of scope here.
    section.InsertEndChild(values);
}

std::u16string CTWNotify::UniqueTempFile() {
    if (m_places.uniqueFolder.empty()) {
        return {};
    }
    try {
        const vanto::P<vanto::IURI> folder = vanto::uriOfNativePath(vanto::String(
            m_places.uniqueFolder.data(), static_cast<std::int32_t>(m_places.uniqueFolder.size())));
        const vanto::P<vanto::IURI> file = vanto::getSystem()->createUniqueFile(
            *folder, vanto::String(u"twnotify_"), vanto::String(u"_TmpMsg"));
        // A null file and a thrown CException end alike, in the empty path that WriteTempFile
        // checks for.
        return file ? vanto::nativePathOfURI(*file, false).toStdU16String() : std::u16string();
    } catch (const vanto::CException&) {
        return {};
    }
}

std::u16string CTWNotify::TransferFile() {
    CTempFileContainer* const container = m_places.tempFiles.get();
    if (container == nullptr) {
        return {};
    }
    if (container->HasTempFile(kTransferFileKey)) {
        // The file is deleted while the container still has its entry, since the entry is what
        // gives the path; only then is the entry removed, before GetTempFile is asked for the next
        // one.
        deleteRecordedFile(container->FindTempFile(kTransferFileKey));
        container->RemoveTempFile(kTransferFileKey);
    }
    return container->GetTempFile(kTransferFileKey);
}

std::u16string CTWNotify::WriteTempFile(const TiXmlDocument& document, bool uniqueTempFile) {
    const std::u16string path = uniqueTempFile ? UniqueTempFile() : TransferFile();
    if (path.empty() || !vanto::win32::writeOwnFile(utf8(path), printXml(document))) {
        return {};
    }
    return path;
}

bool CTWNotify::StartHelper(const std::u16string& parameters, const std::string& helperName) {
    if (parameters.empty()) {
        return false;
    }
    try {
        // The folder and the name are joined as they are, so "/opt/app/" and "helper" give
        // "/opt/app/helper"; without the final slash the path would be wrong.
        vanto::newObject<vanto::win32::CProcess>(
            vanto::String::fromUTF8Bytes(m_places.programFolder + helperName),
            vanto::String(parameters.data(), static_cast<std::int32_t>(parameters.size())),
            vanto::String(vanto::null), vanto::IProcess::kPriorityNormal);
    } catch (const vanto::CException&) {
        // Whether the helper started is not the caller's concern.
    }
    // Also reached after a failed start: true tells only that there was a parameter text.
    return true;
}
