/*
 * Copies the wizard's volume tree into the engine's data project. fillEngineProject checks its
 * inputs, sets file systems and label, empties the project's root with clearEngineRoot and hands
 * over to populate, which walks the tree recursively and passes one file at a time to addFile. A
 * failure in addFile or in creating a folder travels back up as false and ends the walk at once,
 * so what was added before it stays in the project. No state is kept between calls.
 */
#include "kelvad/carwizard/EngineFill.h"

#include <system_error>
#include <vector>

namespace cd = cwz::data;

namespace carwizard {

namespace {

vorx::Ref<vorx::IString> engineText(vorx::IManager& manager, const vanto::String& text) {
    const std::u16string wide = text.toStdU16String();
    return vorx::Ref<vorx::IString>::adopt(manager.CreateString(wide.c_str(), -1));
}

vorx::Ref<vorx::IString> engineText(vorx::IManager& manager, const std::string& utf8) {
    return engineText(manager, vanto::String::fromUTF8Bytes(utf8));
}

// Reads the size first, so a source whose size can't be read ends in false before the engine is
// asked for anything. A null locator or a null node from the engine gives false as well.
bool addFile(vorx::IManager& manager, vorx::IDataDirectory& folder, const vanto::String& name,
             const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        return false;
    }
    // The temporary string lives until the end of this statement, so the raw pointer stays valid
    // during the call.
    const auto locator = vorx::Ref<vorx::IString>::adopt(
        manager.GetPathLocatorText(engineText(manager, file.string()).get()));
    const auto text = engineText(manager, name);
    const auto node = locator ? vorx::Ref<vorx::IDataNode>::adopt(
                                    folder.AddFile(text.get(), text.get(), locator.get(), size))
                              : vorx::Ref<vorx::IDataNode>();
    return static_cast<bool>(node);
}

bool populate(vorx::IManager& manager, const cd::CVolumeDirectory& volumeFolder,
              vorx::IDataDirectory& engineFolder, const TemporaryFiles& temporary) {
    // Files first, in their order.
    for (const vanto::P<cd::CVolumeNode>& child : volumeFolder.getChildren()) {
        if (child->isFolder()) {
            continue;
        }
        std::filesystem::path source;
        if (child->isPlaylist()) {
            source = temporary("cwz", child->getExtension().toStdString());
            static_cast<const cd::CVolumePlaylistFile&>(*child).writeTo(source);
        } else if (const auto* const audio =
                       dynamic_cast<const cd::CVolumeAudioFile*>(child.get())) {
            source = audio->getConvertedFile();
        } else {
            // Nodes that are neither folder, playlist nor audio file are left out without failing
            // the fill.
            continue;
        }
        if (!addFile(manager, engineFolder, child->getGeneratedName(), source)) {
            return false;
        }
    }
    // Then the sub-folders.
    for (const vanto::P<cd::CVolumeNode>& child : volumeFolder.getChildren()) {
        if (!child->isFolder()) {
            continue;
        }
        const auto name = engineText(manager, child->getGeneratedName());
        const auto sub = vorx::Ref<vorx::IDataDirectory>::adopt(
            engineFolder.CreateDirectory(name.get(), name.get(), nullptr));
        if (!sub ||
            !populate(manager, static_cast<const cd::CVolumeDirectory&>(*child), *sub, temporary)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void clearEngineRoot(vorx::IDataProject& project) {
    const auto component = vorx::Ref<vorx::IDataComponent>::adopt(project.GetDataComponent());
    const auto root = component
                          ? vorx::Ref<vorx::IDataDirectory>::adopt(component->GetRootDirectory())
                          : vorx::Ref<vorx::IDataDirectory>();
    if (!root) {
        return;
    }
    // Collected first and removed afterwards, so the enumeration is finished before the folder
    // changes; the references keep the nodes alive in between.
    std::vector<vorx::Ref<vorx::IDataNode>> children;
    if (const auto entries = vorx::Ref<vorx::IEnum>::adopt(
            root->EnumerateChildren(vorx::kEnumDataDirectories | vorx::kEnumDataFiles))) {
        entries->Reset();
        while (entries->HasMore()) {
            if (auto node = vorx::Ref<vorx::IDataNode>::adopt(
                    static_cast<vorx::IDataNode*>(entries->Next(vorx::kIdDataNode)))) {
                children.push_back(std::move(node));
            }
        }
    }
    for (const vorx::Ref<vorx::IDataNode>& child : children) {
        root->RemoveChild(child.get());
    }
}

bool fillEngineProject(vorx::IManager& manager, vorx::IDataProject& project,
                       const cd::CWizardData& data, const TemporaryFiles& temporary) {
    const vanto::P<cd::CVolumeDirectory> volume = data.getVolume();
    const vanto::P<cd::IMediumDrive> drive = data.getDrive();
    const vanto::P<cd::IFilesystemLimits> limits = drive ? drive->getLimits() : nullptr;
    const auto component = vorx::Ref<vorx::IDataComponent>::adopt(project.GetDataComponent());
    const auto root = component
                          ? vorx::Ref<vorx::IDataDirectory>::adopt(component->GetRootDirectory())
                          : vorx::Ref<vorx::IDataDirectory>();
    // These checks come before the first change, so a false from here leaves the project as it
    // was.
    if (!volume || !limits || !root) {
        return false;
    }
    // Cleared so that a Joliet entry from an earlier fill doesn't survive when this player doesn't
    // ask for it.
    component->ClearFilesystems();
    component->AddFileSystem(engineText(manager, std::string("ISO9660-Level 2")).get());
    if (limits->getFilesystemSettings().joliet) {
        component->AddFileSystem(engineText(manager, std::string("Joliet")).get());
    }
    component->SetLabel(engineText(manager, data.getVolumeLabel()).get());
    // Without this, a second fill would add the tree beside the entries of the first.
    clearEngineRoot(project);
    return populate(manager, *volume, *root, temporary);
}

}  // namespace carwizard
