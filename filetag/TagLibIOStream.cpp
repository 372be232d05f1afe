#include "filetag/TagLibIOStream.h"

#include <algorithm>
#include <filesystem>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/data/FileReplacement.h"

namespace filetag::taglib {

namespace {

constexpr long kShiftBlock = 1 << 20;

std::string localPathOf(const vanto::IURI& uri) {
    return vanto::globalObject<vanto::IPathes>()->uriToPath(uri, false).toStdString();
}

}  // namespace

CTagLibIOStream::CTagLibIOStream(const vanto::IURI& uri)
    : m_uri(uri.clone()),
      m_path(localPathOf(uri)),
      m_file(std::make_unique<TagLib::FileStream>(m_path.c_str(), false)) {}

CTagLibIOStream::~CTagLibIOStream() {
    if (m_sibling) {
        m_file.reset();
        vanto::globalObject<vanto::IFileReplacer>()->discard(*m_sibling);
    }
}

bool CTagLibIOStream::divert() {
    if (m_sibling) {
        return true;
    }
    if (!m_file->isOpen() || m_file->readOnly()) {
        return false;  // TagLib's own refusal follows
    }
    const vanto::P<vanto::IURI> sibling =
        vanto::globalObject<vanto::IFileReplacer>()->createSibling(*m_uri);
    if (!sibling) {
        return false;
    }
    const std::string siblingPath = localPathOf(*sibling);
    std::error_code error;
    std::filesystem::copy_file(m_path, siblingPath,
                               std::filesystem::copy_options::overwrite_existing, error);
    auto copy = error ? nullptr : std::make_unique<TagLib::FileStream>(siblingPath.c_str(), false);
    if (!copy || !copy->isOpen() || copy->readOnly()) {
        copy.reset();
        vanto::globalObject<vanto::IFileReplacer>()->discard(*sibling);
        return false;
    }
    const long at = m_file->tell();
    m_sibling = sibling;
    m_siblingPath = siblingPath;
    // The name outlives the stream that points at it.
    m_file.reset();
    m_file = std::make_unique<TagLib::FileStream>(m_siblingPath.c_str(), false);
    copy.reset();
    m_file->seek(at);
    return m_file->isOpen();
}

void CTagLibIOStream::commit() {
    if (!m_sibling) {
        return;
    }
    m_file.reset();  // flushed and closed before the copy is synced and moved
    const vanto::P<vanto::IURI> sibling = m_sibling;
    m_sibling = nullptr;
    m_siblingPath.clear();
    try {
        vanto::globalObject<vanto::IFileReplacer>()->replace(*sibling, *m_uri);
    } catch (...) {
        vanto::globalObject<vanto::IFileReplacer>()->discard(*sibling);
        m_file = std::make_unique<TagLib::FileStream>(m_path.c_str(), false);
        throw;
    }
    // TagLib may still read: the stream goes on with the file that now holds the changes.
    m_file = std::make_unique<TagLib::FileStream>(m_path.c_str(), false);
}

TagLib::FileName CTagLibIOStream::name() const {
    return m_path.c_str();
}

TagLib::ByteVector CTagLibIOStream::readBlock(unsigned long length) {
    return m_file->readBlock(length);
}

void CTagLibIOStream::writeBlock(const TagLib::ByteVector& data) {
    if (!divert()) {
        return;
    }
    m_file->writeBlock(data);
}

void CTagLibIOStream::insert(const TagLib::ByteVector& data, unsigned long start,
                             unsigned long replace) {
    if (!divert()) {
        return;
    }
    if (data.size() <= replace || !m_file->isOpen() || m_file->readOnly()) {
        // Written over the old bytes (the rest moved forward when it shrinks), or refused.
        m_file->insert(data, start, replace);
        return;
    }
    // The file grows: the bytes after the replaced ones move back by the difference, in large
    // blocks from the end on, so that no block is overwritten before it is read. (TagLib moves
    // them a few kilobytes at a time: tens of thousands of calls for a freshly encoded file
    // that gets its first tag.)
    const long tail = static_cast<long>(start + replace);
    const long shift = static_cast<long>(data.size() - replace);
    long end = m_file->length();
    while (end > tail) {
        const long begin = std::max(tail, end - kShiftBlock);
        m_file->seek(begin);
        const TagLib::ByteVector block = m_file->readBlock(static_cast<unsigned long>(end - begin));
        if (static_cast<long>(block.size()) != end - begin) {
            return;  // a failed read stops the move, and the tag is not written
        }
        m_file->seek(begin + shift);
        m_file->writeBlock(block);
        end = begin;
    }
    m_file->seek(static_cast<long>(start));
    m_file->writeBlock(data);
}

void CTagLibIOStream::removeBlock(unsigned long start, unsigned long length) {
    if (!divert()) {
        return;
    }
    m_file->removeBlock(start, length);
}

bool CTagLibIOStream::readOnly() const {
    return m_file->readOnly();
}

bool CTagLibIOStream::isOpen() const {
    return m_file->isOpen();
}

void CTagLibIOStream::seek(long offset, Position p) {
    m_file->seek(offset, p);
}

void CTagLibIOStream::clear() {
    m_file->clear();
}

long CTagLibIOStream::tell() const {
    return m_file->tell();
}

long CTagLibIOStream::length() {
    return m_file->length();
}

void CTagLibIOStream::truncate(long length) {
    if (!divert()) {
        return;
    }
    m_file->truncate(length);
}

}  // namespace filetag::taglib
