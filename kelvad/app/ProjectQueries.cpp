#include "kelvad/app/KelvadApp.h"

namespace {

// Whether a data directory holds a file of an earlier session of a disc.
bool holdsImported(vorx::IDataDirectory* directory) {
    const auto children = vorx::Ref<vorx::IEnum>::adopt(directory->EnumerateChildren(
        vorx::kEnumDataDirectories | vorx::kEnumDataFiles | vorx::kEnumDataImported));
    while (children && children->HasMore()) {
        const auto node = vorx::Ref<vorx::IDataNode>::adopt(
            static_cast<vorx::IDataNode*>(children->Next(vorx::kIdDataNode)));
        if (!node) {
            continue;
        }
        if (node->GetType() == vorx::kDataImportedFile) {
            return true;
        }
        if (const auto sub =
                vorx::query<vorx::IDataDirectory>(node.get(), vorx::kIdDataDirectory)) {
            if (holdsImported(sub.get())) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool CKelvadApp::EnsureModuleForProjectType(std::int32_t type) {
    return ::EnsureModuleForProjectType(
        type, [this](std::int32_t module) { return LoadModule(module, true); });
}

bool CKelvadApp::IsProjectBasedOnDisc() const {
    const auto data = DataComponent();
    if (!data || !m_project.loaded) {
        return false;
    }
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    return root && holdsImported(root.get());
}

std::string CKelvadApp::GetEngineProjectSubType(vorx::IProject* project) const {
    return project && project == m_project.engineProject.get() ? m_project.subType : std::string();
}

vorx::Ref<vorx::IInterface> CKelvadApp::MakeEngineText(const std::string& text) const {
    const vorx::Ref<vorx::IString> made =
        MakeEngineString(vanto::String::fromUTF8Bytes(text).toStdU16String());
    return vorx::query<vorx::IInterface>(made.get(), vorx::kIdString);
}

void CKelvadApp::EnumerateDrivesForFlow() {
    // The run's one enumeration; later flows reuse it.
    EnumerateDrives(nullptr, 0);
    ++m_driveEnumerations;
}
