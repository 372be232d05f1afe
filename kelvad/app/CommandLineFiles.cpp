/*
 * Carries the command line's files into the project. PrepareDataVolume gives the data project a
 * volume bound to the engine project and keeps the engine's populate settings. AddCommandLineFiles
 * reads the start request and either hands its single path to the disc image component or a
 * project manager, or populates the root directory of that volume from its list. The two meet in
 * m_project: the volume and the settings stored by the first are what the second adds the list
 * with.
 */
#include <string>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/volumes/ProjectVolume.h"
#include "vorx/Populate.h"

namespace {

// The data types whose command-line list goes into the data project.
bool takesDataList(std::int32_t type) {
    // Type 32 also takes a single path in AddCommandLineFiles; the record of the request decides
    // which of the two ways it goes.
    for (const std::int32_t listed : {1, 2, 8, 13, 18, 25, 26, 31, 32, 33}) {
        if (listed == type) {
            return true;
        }
    }
    return false;
}

// The ending of a folder item's path. AddCommandLineFiles compares and cuts exactly four
// characters, so a change of this text needs a change there too.
constexpr const char* kFolderMask = "/*.*";

// The populator reads what follows the last '/' as a name mask: a file's own name goes in
// with the mask's special characters escaped, so that it names that file and no other.
std::string commandLineFileSource(const std::string& path) {
    // The folder part is copied as it is and only the name is escaped: "/music/a*[1].mp3" becomes
    // "/music/a\*\[1].mp3". Without a slash the whole path counts as the name.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string source = path.substr(0, nameStart);
    for (std::size_t i = nameStart; i < path.size(); ++i) {
        const char c = path[i];
        // Testing single bytes is enough in UTF-8, since the bytes of a multi-byte character are
        // all above the ASCII range.
        if (c == '\\' || c == '*' || c == '?' || c == '[') {
            source += '\\';
        }
        source += c;
    }
    return source;
}

}  // namespace

void CKelvadApp::PrepareDataVolume(std::int32_t) {
    // These resets come before the check below, so they take effect even when there is no engine
    // or project to build a volume for.
    m_project.startMode = kStartModeNew;
    m_project.runCounter1 = 0;
    m_project.runCounter2 = 0;
    if (!m_engineManager || !m_project.engineProject) {
        return;
    }
    // What the populator calls of the task take along.
    m_project.writeBuffer =
        vorx::Ref<vorx::IInterface>::adopt(m_engineManager->GetPopulateSettings());
    // An MP3/WMA disc (type 31) reads and names its files through the converting creator.
    const auto reader = m_currentProjectType == 31
                            ? CreateAudioConverterStreamCreator()
                            : vorx::query<vorx::IReadStreamCreator>(m_engineManager.get(),
                                                                    vorx::kIdReadStreamCreator);
    const auto volume = vorx::Ref<CV2PVolume>::adopt(CreateProjectVolume(reader.get()));
    const auto layer =
        vorx::query<IP2VLayer>(static_cast<vorx::IISOVolume*>(volume.get()), kIdP2VLayer);
    // Leaving here keeps whatever volume m_project held before.
    if (!layer) {
        return;
    }
    layer->SetProject(m_project.engineProject.get());
    // The volume is fetched back through the layer and stored as a plain interface;
    // AddCommandLineFiles queries it for IISOVolume again.
    m_project.volume = vorx::query<vorx::IInterface>(layer.get(), vorx::kIdISOVolume);
}

void CKelvadApp::AddCommandLineFiles() {
    m_project.backup = false;
    const std::int32_t type = m_currentProjectType;
    const StartRequest& request = GetRequest();
    // A non-empty path ends the method in this branch, even for a type that has no use for it. An
    // empty one falls through to the test for a data list, which a path record does not pass.
    if (request.record == StartRequest::Record::kPath && !request.pathRequest.path.empty()) {
        const std::string& path = request.pathRequest.path;
        if (type == 4 && m_project.engineProject) {
            vorx::IInterface* const part = m_project.engineProject->GetComponent("DiscImage");
            const auto owned = vorx::Ref<vorx::IInterface>::adopt(part);
            if (const auto image = vorx::query<vorx::IDiscImageComponent>(
                    owned.get(), vorx::kIdDiscImageComponent)) {
                image->SetSourceFile(
                    MakeEngineString(vanto::String::fromUTF8Bytes(path).toStdU16String()).get());
            }
        } else if (type == 32 || type == 15 || type == 34) {
            if (const auto manager = FindProjectManager(type)) {
                manager->AddSource(path);
            }
        }
        return;
    }
    if (request.record != StartRequest::Record::kDataList || !takesDataList(type)) {
        return;
    }
    // The volume may not have been prepared yet. The attempt to create it can leave none, hence
    // the second check after the query.
    if (!m_project.volume) {
        EnsureDataProjectAndVolume();
    }
    const auto volume = vorx::query<vorx::IISOVolume>(m_project.volume.get(), vorx::kIdISOVolume);
    if (!volume || !m_populateDirectory) {
        return;
    }
    const auto root = vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    if (!root) {
        return;
    }
    // Without populate settings the translator stays null, and the items are still added.
    const auto translator = m_project.writeBuffer
                                ? vorx::query<vorx::ILocatorTranslator>(m_project.writeBuffer.get(),
                                                                        vorx::kIdLocatorTranslator)
                                : vorx::Ref<vorx::ILocatorTranslator>();
    for (const DataItem& item : request.dataItemList.items) {
        std::string source =
            item.kind == DataItem::kFolder ? item.path : commandLineFileSource(item.path);
        if (item.kind == DataItem::kFolder) {
            // A folder brings what it holds into the root.
            if (source.size() >= 4 && source.compare(source.size() - 4, 4, kFolderMask) == 0) {
                source.resize(source.size() - 4);
            }
            source += "/*";
        }
        const std::u16string text = vanto::String::fromUTF8Bytes(source).toStdU16String();
        // Files that went missing since the list was written are skipped.
        m_populateDirectory->Populate(MakeEngineString(text).get(), root.get(), 0, nullptr,
                                      translator.get(), false);
    }
}
