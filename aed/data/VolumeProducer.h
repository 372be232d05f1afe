#pragma once
// The makers of what an autorun disc holds in its root folder (the start program or page, its
// settings and pictures), one per project format. The editor module installs the factory that
// makes them; without one there is no producer. The producer runs on the write page's worker
// while the GUI thread waits.

#include <functional>
#include <memory>

#include <wx/string.h>

#include "aed/data/Volume.h"

namespace aed::data {

class CProject;

class IVolumeProducer {
public:
    virtual ~IVolumeProducer() = default;
    // The folder whose items go into the disc's root; raises vanto::CException when the files
    // cannot be made.
    virtual std::shared_ptr<CVolumeFolder> produce(CProject& project) = 0;
};

// What the host hands a producer: the program folder, the module's resource folder, the name
// of a file to start (empty: none), the name the disc's start program gets, a number and a
// text the formats may use.
struct SProducerArgs {
    wxString programFolder;
    wxString resourceFolder;
    wxString fileName;
    wxString playerName;
    int number = 0;
    wxString text;
};

using VolumeProducerFactory =
    std::function<std::unique_ptr<IVolumeProducer>(const CProject&, const SProducerArgs&)>;

// Installed by the editor module (an empty factory removes it).
void setVolumeProducerFactory(VolumeProducerFactory factory);

// The producer for the project's format; none without an installed factory.
std::unique_ptr<IVolumeProducer> createVolumeProducer(
    const CProject& project, const wxString& programFolder, const wxString& resourceFolder,
    const wxString& fileName, const wxString& playerName, int number, const wxString& text);

}  // namespace aed::data
