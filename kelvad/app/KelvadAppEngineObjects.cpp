// Engine objects of the current task that pages and modules ask the application for: a node
// of the data tree by its path, the serializer's file formats (all of them, or those that can
// hold the engine writer's source), the object the file-system option pages work on and the
// project's components by name.
#include "kelvad/app/KelvadApp.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Project.h"

vorx::Ref<vorx::IInterface> CKelvadApp::GetProjectNodeProperty(const vanto::String& address,
                                                               std::int32_t property) const {
    const auto project =
        vorx::query<vorx::IDataProject>(m_project.engineProject.get(), vorx::kIdDataProject);
    if (!project) {
        return {};
    }
    const vorx::Ref<vorx::IString> engineAddress = MakeEngineString(address.toStdU16String());
    const auto node = vorx::Ref<vorx::IDataNode>::adopt(project->FindNode(engineAddress.get()));
    if (!node) {
        return {};
    }
    void* view = nullptr;
    if (!node->QueryInterface(property, &view) || !view) {
        return {};
    }
    return vorx::Ref<vorx::IInterface>::adopt(static_cast<vorx::IInterface*>(view));
}

vorx::Ref<vorx::IEnum> CKelvadApp::EnumDumpImageFormats() {
    if (!GetEngineWriterSource() && m_sourceDrive) {
        // The dump options are shown before the dump: the source disc's image is made now.
        PrepareImageCreation();
    }
    const vorx::Ref<vorx::ISessionedDiscImage> source = GetEngineWriterSource();
    const vorx::Ref<vorx::IMultiUrlSerializer> serializer = GetProjectSerializer();
    if (!source || !serializer) {
        return {};
    }
    return vorx::Ref<vorx::IEnum>::adopt(serializer->GetFileFormatsFor(source.get()));
}

vorx::Ref<vorx::IEnum> CKelvadApp::GetImageFileFormats() const {
    const vorx::Ref<vorx::IMultiUrlSerializer> serializer = GetProjectSerializer();
    return serializer ? vorx::Ref<vorx::IEnum>::adopt(serializer->GetFileFormats())
                      : vorx::Ref<vorx::IEnum>();
}

vorx::Ref<vorx::IDataComponent> CKelvadApp::GetFsOptionsObject() const {
    // Only a data project's file systems are chosen on those pages (an audio project's data
    // part is the data track of a mixed-mode disc).
    const auto project =
        vorx::query<vorx::IDataProject>(m_project.engineProject.get(), vorx::kIdDataProject);
    return project ? vorx::Ref<vorx::IDataComponent>::adopt(project->GetDataComponent())
                   : vorx::Ref<vorx::IDataComponent>();
}

vorx::Ref<vorx::IInterface> CKelvadApp::GetProjectComponent(const char* name,
                                                            std::int32_t id) const {
    const vorx::Ref<vorx::IProject>& project = m_project.engineProject;
    if (!project || name == nullptr) {
        return {};
    }
    const auto part = vorx::Ref<vorx::IInterface>::adopt(project->GetComponent(name));
    void* view = nullptr;
    if (!part || !part->QueryInterface(id, &view) || !view) {
        return {};
    }
    return vorx::Ref<vorx::IInterface>::adopt(static_cast<vorx::IInterface*>(view));
}
