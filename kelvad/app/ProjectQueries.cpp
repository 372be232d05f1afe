/*
 * Answers questions about the engine project, builds engine text objects, loads the module of a
 * project type and enumerates drives for the flows.
 */
#include "kelvad/app/KelvadApp.h"

bool CKelvadApp::EnsureModuleForProjectType(std::int32_t type) {
    // The :: picks the free function, which looks up the module number and calls back into
    // LoadModule only when that is not 0.
    return ::EnsureModuleForProjectType(
        type, [this](std::int32_t module) { return LoadModule(module, true); });
}

bool CKelvadApp::IsProjectBasedOnDisc() const {
    const auto part = MultisessionPart();
    return m_project.loaded && part && part->HasImportedSession();
}

vorx::Ref<vorx::IMultisessionComponent> CKelvadApp::MultisessionPart() const {
    if (!m_project.engineProject) {
        return {};
    }
    // adopt takes over the reference that GetComponent hands out, so it is released on return.
    const auto part =
        vorx::Ref<vorx::IInterface>::adopt(m_project.engineProject->GetComponent("Multisession"));
    return vorx::query<vorx::IMultisessionComponent>(part.get(), vorx::kIdMultisessionComponent);
}

std::string CKelvadApp::GetEngineProjectSubType(vorx::IProject* project) const {
    // Empty for a project without the data interface or a sub type; TypeOfLoadedProject reads
    // empty as type 1.
    const auto data = vorx::query<vorx::IDataProject>(project, vorx::kIdDataProject);
    if (!data) {
        return {};
    }
    const auto name = vorx::Ref<vorx::IString>::adopt(data->GetSubType());
    return name ? vanto::String(name->GetWideText(), name->GetLength()).toStdString()
                : std::string();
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
