#include "common/dialog/wx/FileCollectorSearch.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "vanto/core/Cast.h"
#include "vanto/core/Errors.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/win32/ShellNamespace.h"

namespace common::dialog::wx {

using vanto::CArray;
using vanto::CException;
using vanto::IURI;
using vanto::P;
using vanto::String;

namespace {
// Room of the stack and the result list before they grow.
constexpr std::int32_t kInitialRoom = 10;

// Holds the lock for one scope.
class CLocked {
public:
    explicit CLocked(vanto::IMutex& lock) : m_lock(lock) { m_lock.lock(); }
    ~CLocked() { m_lock.unlock(); }
    CLocked(const CLocked&) = delete;
    CLocked& operator=(const CLocked&) = delete;

private:
    vanto::IMutex& m_lock;
};

// The same URI with "/" after its path.
P<IURI> asFolderUri(const IURI& uri) {
    if (uri.isFolder()) {
        return uri.clone();
    }
    P<IURI> folder;
    vanto::newURIFromParts(folder, uri.getScheme(), uri.getPath() + "/", uri.getHost(),
                           uri.getPortText(), uri.getUserInfo(), uri.getQuery(), uri.getFragment());
    return folder;
}
}  // namespace

CFileCollectorSearch::CFileCollectorSearch(std::vector<String> extensions)
    : m_lock(vanto::createMutex()),
      m_pending(vanto::newObject<CArray>(kInitialRoom)),
      m_found(vanto::newObject<CArray>(kInitialRoom)),
      m_cancelSignal(vanto::createSignal()),
      m_doneSignal(vanto::createSignal()) {
    setExtensions(std::move(extensions));
}

void CFileCollectorSearch::setExtensions(std::vector<String> extensions) {
    m_extensions.clear();
    for (const String& extension : extensions) {
        m_extensions.push_back(extension.isNull() ? std::string() : extension.toStdString());
    }
}

void CFileCollectorSearch::setFolders(const vanto::IArray& folders) {
    const CLocked locked(*m_lock);
    m_pending->removeAll();
    m_pending->addAll(folders);
}

P<CException> CFileCollectorSearch::getError() const {
    const CLocked locked(*m_lock);
    return m_error;
}

String CFileCollectorSearch::getCurrentFolder() const {
    const CLocked locked(*m_lock);
    return m_currentFolder;
}

std::int32_t CFileCollectorSearch::getFoundCount() const {
    const CLocked locked(*m_lock);
    return m_found->getCount();
}

void CFileCollectorSearch::appendFound(vanto::IArray& out) const {
    const CLocked locked(*m_lock);
    out.addAll(*m_found);
}

void CFileCollectorSearch::walk(const std::function<bool()>& stopRequested) {
    try {
        while (!m_cancelSignal->isSet() && !(stopRequested && stopRequested())) {
            const P<IURI> next = popFolder();
            if (!next) {
                break;
            }
            P<IURI> folder = asFolderUri(*next);
            if (folder->isScheme(String("shellid"))) {
                try {
                    folder = vanto::win32::toFileUri(*folder);
                } catch (const CException&) {
                    continue;
                }
                if (!folder) {
                    continue;
                }
            }
            searchFolder(*folder);
        }
    } catch (const CException& error) {
        const CLocked locked(*m_lock);
        m_error = error.clone();
    } catch (...) {
        const CLocked locked(*m_lock);
        m_error = vanto::newObject<vanto::CError>(
            String("unknown exception in CFileCollector::CFileCollectorDialogThread"));
    }
    m_doneSignal->set();
}

P<IURI> CFileCollectorSearch::popFolder() {
    const CLocked locked(*m_lock);
    const std::int32_t count = m_pending->getCount();
    if (count == 0) {
        return nullptr;
    }
    const P<IURI> folder(vanto::interfaceCast<IURI>(m_pending->get(count - 1)));
    m_pending->removeAt(count - 1);
    if (folder) {
        m_currentFolder = folder->getPath();
    }
    return folder;
}

void CFileCollectorSearch::searchFolder(IURI& folder) {
    const P<vanto::IFileObjectCursor> cursor =
        vanto::getFileSystemManager()->createFolderContentsCursor(folder, String(vanto::null));
    // The folder's entries are gathered first and published under one taking of the lock.
    std::vector<P<IURI>> folders;
    std::vector<P<IURI>> files;
    while (cursor && cursor->next()) {
        if (cursor->isFolder()) {
            if (P<IURI> uri = cursor->getUri()) {
                folders.push_back(std::move(uri));
            }
        } else if (accepts(cursor->getName())) {
            if (P<IURI> uri = cursor->getUri()) {
                files.push_back(std::move(uri));
            }
        }
    }
    const CLocked locked(*m_lock);
    for (const P<IURI>& uri : folders) {
        m_pending->add(uri.get());
    }
    for (const P<IURI>& uri : files) {
        m_found->add(uri.get());
    }
}

bool CFileCollectorSearch::accepts(const String& name) const {
    if (m_extensions.empty()) {
        return true;
    }
    const std::string text = name.isNull() ? std::string() : name.toStdString();
    const std::size_t dot = text.rfind('.');
    const std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(text).substr(dot);
    if (std::any_of(extension.begin(), extension.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        // Beyond ASCII the text's own case rules decide.
        const std::string lower = String::fromUTF8Bytes(extension).toLowerCase().toStdString();
        return std::find(m_extensions.begin(), m_extensions.end(), lower) != m_extensions.end();
    }
    // ASCII: each character lowered in place of a lower-case copy.
    const auto lowered = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return std::any_of(m_extensions.begin(), m_extensions.end(), [&](const std::string& wanted) {
        return wanted.size() == extension.size() &&
               std::equal(extension.begin(), extension.end(), wanted.begin(),
                          [&](char have, char want) { return lowered(have) == want; });
    });
}

}  // namespace common::dialog::wx
