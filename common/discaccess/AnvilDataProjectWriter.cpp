#include "common/discaccess/AnvilDataProjectWriter.h"

#include "common/discaccess/AnvilDisc.h"
#include "common/discaccess/AnvilWriteThread.h"
#include "vanto/core/Cast.h"
#include "vanto/win32/DebugOutput.h"
#include "wxutil/WxText.h"

namespace common::anvil::wx {

namespace {

// Finalize policy and write mode of every data project this writer makes: close the disc,
// write it at once.
constexpr int kFinalizeDisc = 1;
constexpr int kWriteDiscAtOnce = 0;
// Speeds are handed over in multiples of the medium's 1x rate.
constexpr int kSpeedUnitMultiple = 1;

}  // namespace

std::u16string shortenedTitle(const std::u16string& title, std::int32_t limit) {
    if (limit <= 0 || title.size() <= static_cast<std::size_t>(limit)) {
        return title;
    }
    std::u16string shortened = title.substr(0, static_cast<std::size_t>(limit));
    // A UTF-16 pair is never cut in half.
    if (!shortened.empty() && shortened.back() >= 0xD800 && shortened.back() <= 0xDBFF) {
        shortened.pop_back();
    }
    return shortened;
}

CAnvilDataProjectWriter::CAnvilDataProjectWriter(const PelkEntryPoints& api, PELK_HANDLE instance,
                                                 PELK_HANDLE disc)
    : m_api(api), m_instance(instance), m_disc(disc) {}

void CAnvilDataProjectWriter::cancel() {
    if (m_cancel && m_done && !m_done->isSet()) {
        m_cancel->set();
    }
}

bool CAnvilDataProjectWriter::isFinished() const {
    return !m_done || m_done->isSet();
}

bool CAnvilDataProjectWriter::writeData(IDataProject* project, wxEvtHandler* handler,
                                        double speed) {
    CPelkHandle engineProject(m_api, m_api.createDataProject(m_instance));
    if (project->getType() != 0) {
        m_api.projectSetType(engineProject.get(), project->getType());
    }
    m_api.projectSetFinalizePolicy(engineProject.get(), kFinalizeDisc);
    m_api.projectSetWriteMode(engineProject.get(), kWriteDiscAtOnce);
    if (m_api.projectSetDestDisc(engineProject.get(), m_disc) == 0) {
        return false;
    }
    if (speed > 0) {
        m_api.projectSetWriteSpeed(engineProject.get(), speed, kSpeedUnitMultiple);
    }
    CPelkHandle virtualDisc(m_api, m_api.projectGetVirtualDisc(engineProject.get()));
    const vanto::P<CDataVolume> volume = project->getVolume();
    // Both engine objects are released by their holders when an item is refused or is of no
    // known kind.
    if (!addFolder(virtualDisc.get(), *volume->getRoot())) {
        return false;
    }
    const wxFileName videoTs = volume->getVideoTsFolder();
    if (videoTs.IsOk() &&
        m_api.dataProjectPrepareVideoTs(engineProject.get(),
                                        toEngineText(videoTs.GetFullPath()).c_str()) == 0) {
        return false;
    }
    if (!volume->getTitle().empty()) {
        // A title longer than the medium takes (16 characters with Joliet, else 32) is
        // shortened to it, and the volume then holds the title the disc gets.
        const std::u16string title = shortenedTitle(
            toEngineText(volume->getTitle()), m_api.discDataGetMaxTitleLength(virtualDisc.get()));
        if (m_api.discDataSetTitle(virtualDisc.get(), title.c_str()) == 0) {
            return false;
        }
        volume->setTitle(fromEngineText(title.c_str()));
    }
    if (volume->getUdfVersion() != 0) {
        m_api.projectSetUdfVersion(engineProject.get(), volume->getUdfVersion());
    }
    return startWorker(std::move(engineProject), std::move(virtualDisc), handler);
}

bool CAnvilDataProjectWriter::addFolder(PELK_HANDLE virtualDisc, const CFolder& folder) {
    for (std::int32_t index = 0; index < folder.getItemCount(); ++index) {
        const vanto::P<CVolumeItem> item = folder.getItem(index);
        const wxString path = item->getDiscPathText();
        vanto::win32::outputDebugString(wxutil::fromWxString(path + wxS("\n")));
        const std::u16string enginePath = toEngineText(path);
        if (item->isFolder()) {
            const CFolder& subFolder = *vanto::strictCast<CFolder>(item);
            if (m_api.discDataCreateFolder(virtualDisc, enginePath.c_str()) == 0) {
                return false;
            }
            if (!addFolder(virtualDisc, subFolder)) {
                return false;
            }
        } else {
            const CFile& file = *vanto::strictCast<CFile>(item);
            const std::u16string source = toEngineText(file.getFileName().GetFullPath());
            if (m_api.discDataAddFile(virtualDisc, source.c_str(), enginePath.c_str()) == 0) {
                return false;
            }
        }
    }
    return true;
}

bool CAnvilDataProjectWriter::erase(wxEvtHandler* handler, double speed, bool openTray) {
    if (!isRewritableMedium(m_api.discGetMediumType(m_disc))) {
        return false;
    }
    CPelkHandle engineProject(m_api, m_api.createEraseProject(m_instance));
    if (m_api.projectSetDestDisc(engineProject.get(), m_disc) == 0) {
        return false;
    }
    if (speed > 0) {
        m_api.projectSetWriteSpeed(engineProject.get(), speed, kSpeedUnitMultiple);
    }
    m_api.projectSetWriteOpenTray(engineProject.get(), openTray ? 1 : 0);
    // The worker's own reference: the disc object may go while the erase runs.
    m_api.addRef(m_disc);
    return startWorker(std::move(engineProject), CPelkHandle(m_api, m_disc), handler);
}

bool CAnvilDataProjectWriter::startWorker(CPelkHandle project, CPelkHandle disc,
                                          wxEvtHandler* handler) {
    m_cancel = vanto::createSignal();
    m_done = vanto::createSignal();
    auto* const thread =
        new CWriteThread(m_api, std::move(project), std::move(disc), m_cancel, m_done, handler);
    if (startThread(*thread) != wxTHREAD_NO_ERROR) {
        // A worker that never ran is ours to delete; it releases the engine's objects.
        delete thread;
        m_done->set();
        return false;
    }
    return true;
}

wxThreadError CAnvilDataProjectWriter::startThread(wxThread& thread) {
    const wxThreadError created = thread.Create();
    if (created != wxTHREAD_NO_ERROR) {
        return created;
    }
    return thread.Run();
}

}  // namespace common::anvil::wx
