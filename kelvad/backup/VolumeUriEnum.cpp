#include "kelvad/backup/VolumeUriEnum.h"

#include <algorithm>

#include "kelvad/enginetexts/EngineNodes.h"
#include "kelvad/enginetexts/EngineTexts.h"

namespace {

// The disc path of a folder with "/" separators, ending in "/".
std::u16string discPathOfFolder(vorx::IDirectory* folder) {
    std::u16string path = enginePathOfFolder(folder).toStdU16String();
    std::ranges::replace(path, u'\\', u'/');
    if (path.empty() || path.back() != u'/') {
        path += u'/';
    }
    return path;
}

}  // namespace

CVolumeUriEnum::CVolumeUriEnum(vorx::IInterface* volume)
    : m_volume(vorx::query<vorx::IVolume>(volume, vorx::kIdVolume)) {}

void CVolumeUriEnum::clear() {
    m_file = {};
    m_files = {};
    m_folderPath.clear();
    m_pending.clear();
    m_initialized = false;
}

void CVolumeUriEnum::collectFolders(vorx::IDirectory& folder,
                                    std::vector<vorx::Ref<vorx::IDirectory>>& into) {
    const auto children = vorx::Ref<vorx::IEnum>::adopt(folder.Enumerate(vorx::kEnumDirectories));
    while (children && children->HasMore()) {
        const auto child = vorx::Ref<vorx::IInterface>::adopt(children->Next(vorx::kIdDirectory));
        auto directory = vorx::query<vorx::IDirectory>(child.get(), vorx::kIdDirectory);
        if (!directory) {
            continue;
        }
        collectFolders(*directory, into);
        into.push_back(std::move(directory));
    }
}

void CVolumeUriEnum::reset() {
    clear();
    if (!m_volume) {
        return;
    }
    auto root = vorx::Ref<vorx::IDirectory>::adopt(m_volume->GetRootDirectory());
    if (root) {
        collectFolders(*root, m_pending);
        m_pending.push_back(std::move(root));
    }
    m_initialized = true;
}

bool CVolumeUriEnum::moveNext() {
    if (!m_initialized) {
        reset();
    }
    m_file = {};
    if (m_files && !m_files->HasMore()) {
        m_files = {};
    }
    while (!m_files) {
        if (m_pending.empty()) {
            return false;
        }
        const vorx::Ref<vorx::IDirectory> folder = std::move(m_pending.back());
        m_pending.pop_back();
        m_files = vorx::Ref<vorx::IEnum>::adopt(folder->Enumerate(vorx::kEnumFiles));
        if (m_files) {
            m_files->Reset();
            if (!m_files->HasMore()) {
                m_files = {};
            }
        }
        if (m_files) {
            m_folderPath = discPathOfFolder(folder.get());
        }
    }
    const auto node = vorx::Ref<vorx::IInterface>::adopt(m_files->Next(vorx::kIdFile));
    m_file = vorx::query<vorx::IFile>(node.get(), vorx::kIdFile);
    return static_cast<bool>(m_file);
}

vanto::String CVolumeUriEnum::getSourcePath() const {
    if (!m_file) {
        return vanto::String();
    }
    const auto source =
        vorx::Ref<vorx::IString>::adopt(nodeSourceText(static_cast<vorx::INode*>(m_file.get())));
    // A file compiled from no source has none.
    return source ? vanto::String::copyOf(engineUrlTextOf(source.get()).c_str()) : vanto::String();
}

vanto::String CVolumeUriEnum::getTargetPath() const {
    if (!m_file) {
        return vanto::String();
    }
    const auto name =
        vorx::Ref<vorx::IString>::adopt(static_cast<vorx::INode*>(m_file.get())->GetName());
    return vanto::String::copyOf((m_folderPath + engineTextOf(name.get())).c_str());
}
