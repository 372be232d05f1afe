#include "vanto/data/SwapStorage.h"

#include <exception>

#include "vanto/core/Exception.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/StreamTransfer.h"

namespace vanto {

P<ISwapFileFolder>& getSwapFileFolder() {
    return globalObject<ISwapFileFolder>();
}

CSingleFileSwapStorageManager::CSwapStorageBlock::CSwapStorageBlock(
    std::int64_t size, const P<ISwapFileFolder>& folder)
    : m_size(size), m_folder(folder) {}

CSingleFileSwapStorageManager::CSwapStorageBlock::~CSwapStorageBlock() {
    if (!m_uri) {
        return;
    }
    try {
        if (m_folder->fileExists(*m_uri)) {
            m_folder->deleteFile(*m_uri);
        }
    } catch (...) {
        // A file that cannot be removed now goes with the folder's clean-up.
    }
}

void CSingleFileSwapStorageManager::CSwapStorageBlock::load(void* buffer) {
    if (!m_uri) {
        throw CError(String("uri was not initialized"), String(null));
    }
    const P<IInStream> in = getStreamManager()->createInStream(*m_uri, 1);
    readAllBytes(*in, buffer, m_size);
    in->close();
}

void CSingleFileSwapStorageManager::CSwapStorageBlock::store(const void* buffer) {
    if (!m_uri) {
        m_uri = m_folder->createSwapFile();
    }
    const P<IOutStream> out = getStreamManager()->createOutStream(*m_uri, 0, 2, false);
    writeAllBytes(*out, buffer, m_size);
    out->close();
}

CSingleFileSwapStorageManager::CSingleFileSwapStorageManager() {
    try {
        getSwapFileFolder();
    } catch (const std::exception&) {
        // A folder that cannot be used now is tried again by the first block that needs it,
        // which then reports the error.
    }
}

P<ISwapStorageBlock> CSingleFileSwapStorageManager::createBlock(std::int64_t size) {
    if (size < 0) {
        throw CInvalidArgError(String("size"), String("CSingleFileSwapStorageManager::createBlock"),
                               this);
    }
    return newObject<CSwapStorageBlock>(size, getSwapFileFolder());
}

}  // namespace vanto
