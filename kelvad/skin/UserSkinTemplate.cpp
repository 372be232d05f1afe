/*
 * Reads the list of files that make up a user skin from an XML description, and holds a user's
 * choices for such a skin. Load must run before the list is asked for entries, unless AddFile
 * fills it by hand. The choices keep a shared pointer to the template, and their validity depends
 * on the template having files.
 */
#include "kelvad/skin/UserSkinTemplate.h"

#include <string>

#include <tinyxml.h>

#include "kelvad/skin/SkinReport.h"
#include "kelvad/skin/SkinXml.h"

CUserSkinTemplate::CUserSkinTemplate(const vanto::String& folder, const vanto::String& fileName)
    : m_folder(folder), m_fileName(fileName) {}

void CUserSkinTemplate::Load() {
    TiXmlDocument document;
    const std::string path = (m_folder + m_fileName).toStdString();
    if (!document.LoadFile(path.c_str(), TIXML_ENCODING_UTF8)) {
        // A syntax error is reported by line alone, any other load failure with the full path.
        if (isParseError(document)) {
            skinReportError(parseErrorText(document, nullptr));
        } else {
            skinReportError(u"could not find file: userskin.info - " + m_folder.toStdU16String() +
                            m_fileName.toStdU16String());
        }
        return;
    }
    const TiXmlElement* root = document.RootElement();
    // The name of the root element is not checked. Each step tolerates a null from the one before,
    // so a missing level ends at the null list below, which returns without a report.
    const TiXmlElement* userskin = root != nullptr ? root->FirstChildElement("userskin") : nullptr;
    const TiXmlElement* list =
        userskin != nullptr ? userskin->FirstChildElement("filelist") : nullptr;
    if (list == nullptr) {
        return;
    }
    for (const TiXmlElement* file = list->FirstChildElement("file"); file != nullptr;
         file = file->NextSiblingElement("file")) {
        // Entries are appended in document order and nothing is cleared first, so a second Load
        // adds them again.
        AddFile(textAttribute(*file, "name"), textAttribute(*file, "location"),
                intAttribute(*file, "usage", -1));
    }
}

void CUserSkinTemplate::AddFile(const vanto::String& name, const vanto::String& location,
                                int usage) {
    m_files.push_back({name, location, usage});
}

SUserSkinFile CUserSkinTemplate::GetFile(int index) const {
    // This has to come first, because front() on an empty vector is undefined. The default entry
    // returned has usage -1.
    if (m_files.empty()) {
        return {};
    }
    // The range test is done on the signed index, before the cast would turn a negative one into a
    // huge position.
    if (index < 0 || index >= GetFileCount()) {
        return m_files.front();
    }
    return m_files[static_cast<std::size_t>(index)];
}

CUserSkinInfo::CUserSkinInfo(vanto::P<CUserSkinTemplate> skinTemplate, const vanto::String& name,
                             const vanto::String& imagePath, int colorIndex,
                             vanto::P<vanto::gui::IImage> backgroundImage, int backgroundPosition,
                             bool backgroundChoice, bool showLogo)
    : m_name(name),
      m_imagePath(imagePath),
      m_colorIndex(colorIndex),
      m_backgroundPosition(backgroundPosition),
      m_backgroundChoice(backgroundChoice),
      m_showLogo(showLogo),
      m_backgroundImage(std::move(backgroundImage)),
      m_skinTemplate(std::move(skinTemplate)) {}

vanto::P<vanto::gui::IImage> CUserSkinInfo::TakeBackgroundImage() {
    // The local pointer keeps the image alive while the member is cleared. Afterwards IsValid
    // gives false if an image path was set, so validity has to be checked before taking the image.
    vanto::P<vanto::gui::IImage> image = m_backgroundImage;
    m_backgroundImage = nullptr;
    return image;
}

bool CUserSkinInfo::IsValid() const {
    return m_skinTemplate && m_skinTemplate->HasFiles() &&
           (m_imagePath.isEmpty() || m_backgroundImage);
}

int colorValueToIndex(int value) {
    // The division drops the remainder: 350 gives 35, and 7 gives 0, which means no colour.
    return value == -1 || value == 0 ? value : value / 10;
}
