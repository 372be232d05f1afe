#pragma once
// The car wizard's volume tree as the engine's data project for a disc: the file systems
// ("ISO9660-Level 2", and "Joliet" when the player's medium asks for Joliet names), the volume
// label, and the tree copied in with the generated names, in every folder its files before its
// sub-folders (so that players that read in disc order find the files first). Playlists are
// written into temporary files first. Runs on the write page's worker.

#include <filesystem>
#include <functional>
#include <string>

#include "cwz/data/WizardData.h"
#include "vorx/Manager.h"
#include "vorx/Project.h"

namespace carwizard {

// A new temporary file of prefix and extension (".m3u").
using TemporaryFiles =
    std::function<std::filesystem::path(const std::string& prefix, const std::string& extension)>;

// False (and nothing changed) without a volume tree, without player settings, or when the
// engine refuses the project's file systems, label or root; a node the engine refuses leaves
// the project partly filled and answers false.
bool fillEngineProject(vorx::IManager& manager, vorx::IDataProject& project,
                       const cwz::data::CWizardData& data, const TemporaryFiles& temporary);

// Removes every entry of the project's root folder.
void clearEngineRoot(vorx::IDataProject& project);

}  // namespace carwizard
