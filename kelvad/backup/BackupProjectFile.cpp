// The backup project file: the project's rules as the project library writes them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string>

#include "bckprj/ProjectXml.h"
#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/BackupManagerHost.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileReplacement.h"

namespace {

// The whole file; false when it cannot be opened or read to its end.
bool readWholeFile(const std::string& path, std::string& out) {
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        return false;
    }
    out.clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(handle, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(handle);
    return ok;
}

}  // namespace

bool CBackupManager::LoadProject() {
    std::string bytes;
    // A file that cannot be read to its end is refused like one that cannot be opened: a
    // partly read project would lose rules silently.
    if (!readWholeFile(bckprj::wideToUtf8(m_fileName), bytes)) {
        return false;
    }
    vanto::P<bckprj::IProject> loaded;
    vanto::P<bckprj::IIncExcListGenerator> list;
    try {
        loaded = bckprj::readProjectXml(bytes);
        for (std::int32_t i = 0; loaded && i < loaded->getGeneratorCount(); ++i) {
            const vanto::P<bckprj::IGenerator> generator = loaded->getGenerator(i);
            if (generator && generator->getType() == bckprj::kIncExcListGenerator) {
                list = vanto::P<bckprj::IIncExcListGenerator>(
                    dynamic_cast<bckprj::IIncExcListGenerator*>(generator.get()));
                break;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    if (!list) {
        return false;
    }
    const std::u16string fileName = m_fileName;
    ResetProject();
    m_fileName = fileName;
    m_project = loaded;
    m_ruleList = list;
    RebuildRulesObject();
    SetState(kBackupRunReset);
    return true;
}

bool CBackupManager::SaveProject() {
    const std::string text = bckprj::writeProjectXml(*m_project);
    const std::string path = bckprj::wideToUtf8(m_fileName);
    if (path.empty()) {
        return false;
    }
    // Through the framework's file replacer (a synced sibling renamed over the file), so that
    // a failed save leaves the earlier file whole, with its permissions and a link to it.
    try {
        vanto::replaceFileContent(*vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path)),
                                  text);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
