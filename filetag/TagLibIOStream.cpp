#include "filetag/TagLibIOStream.h"

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"

namespace filetag::taglib {

namespace {

std::string localPathOf(const vanto::IURI& uri) {
    return vanto::globalObject<vanto::IPathes>()->uriToPath(uri, false).toStdString();
}

}  // namespace

CTagLibIOStream::CTagLibIOStream(const vanto::IURI& uri)
    : m_path(localPathOf(uri)), m_file(m_path.c_str(), false) {}

CTagLibIOStream::~CTagLibIOStream() = default;

TagLib::FileName CTagLibIOStream::name() const {
    return m_file.name();
}

TagLib::ByteVector CTagLibIOStream::readBlock(unsigned long length) {
    return m_file.readBlock(length);
}

void CTagLibIOStream::writeBlock(const TagLib::ByteVector& data) {
    m_file.writeBlock(data);
}

void CTagLibIOStream::insert(const TagLib::ByteVector& data, unsigned long start,
                             unsigned long replace) {
    m_file.insert(data, start, replace);
}

void CTagLibIOStream::removeBlock(unsigned long start, unsigned long length) {
    m_file.removeBlock(start, length);
}

bool CTagLibIOStream::readOnly() const {
    return m_file.readOnly();
}

bool CTagLibIOStream::isOpen() const {
    return m_file.isOpen();
}

void CTagLibIOStream::seek(long offset, Position p) {
    m_file.seek(offset, p);
}

void CTagLibIOStream::clear() {
    m_file.clear();
}

long CTagLibIOStream::tell() const {
    return m_file.tell();
}

long CTagLibIOStream::length() {
    return m_file.length();
}

void CTagLibIOStream::truncate(long length) {
    m_file.truncate(length);
}

}  // namespace filetag::taglib
