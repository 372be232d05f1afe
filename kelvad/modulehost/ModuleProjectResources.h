#pragma once
// A module's project kept inside the application's engine project: the named resources
// "<PREFIX>_RESSOURCE_XML" (a UTF-8 XML document, indentation 1, whose root element is named
// after the module's manager and holds what the module writes) and
// "<PREFIX>_RESSOURCE_ATTACHMENTS" (a zip archive of the attachments the XML refers to, entry
// names in the Windows-1252 code page). GUI thread (wx pictures); raises nothing.

#include <functional>
#include <string>

#include <wx/string.h>

class wxXmlNode;
namespace graphics {
class IResourceInputStore;
class IResourceOutputStore;
}  // namespace graphics
namespace vorx {
class IProject;
}

namespace modulehost {

// What Load found.
enum class ELoadResult {
    // Read into the module.
    kLoaded,
    // No XML resource: a new project.
    kNoXml,
    // The XML without its attachments: the project stays new.
    kNoAttachments,
    // Resources that do not read (not XML, another root, not a zip archive).
    kDamaged,
};

class CModuleProjectResources {
public:
    using Writer = std::function<void(wxXmlNode* root, graphics::IResourceOutputStore& store)>;
    using Reader = std::function<void(wxXmlNode* root, graphics::IResourceInputStore& store)>;

    // prefix: "AUTHED", "AED", "CWZ".
    CModuleProjectResources(vorx::IProject& project, const std::string& prefix);

    std::string XmlName() const { return m_prefix + "_RESSOURCE_XML"; }
    std::string AttachmentsName() const { return m_prefix + "_RESSOURCE_ATTACHMENTS"; }

    // Lets the module write into a new root element of that name and stores both resources;
    // false when the engine project keeps no resources.
    bool Save(const wxString& rootName, const Writer& write) const;
    // Lets the module read from the stored root element when both resources are there and
    // read; the module is not called otherwise.
    ELoadResult Load(const wxString& rootName, const Reader& read) const;

private:
    vorx::IProject& m_project;
    std::string m_prefix;
};

}  // namespace modulehost
