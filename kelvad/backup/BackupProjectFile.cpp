// The backup project file: the project's rules as the project library writes them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "bckprj/ProjectXml.h"
#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/BackupManagerHost.h"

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

bool writeAll(int handle, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(handle, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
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
    // Written beside the file and renamed over it, so that a failed save leaves the earlier
    // file as it was.
    std::string temporary = path + ".XXXXXX";
    const int handle = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (handle < 0) {
        return false;
    }
    bool ok = writeAll(handle, text) && ::fsync(handle) == 0;
    ok = ::close(handle) == 0 && ok;
    ok = ok && ::chmod(temporary.c_str(), 0644) == 0;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
    }
    return ok;
}
