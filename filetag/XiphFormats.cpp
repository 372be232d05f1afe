#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>

#include "filetag/XiphTag.h"

namespace filetag::flactag {

CFLACTag::CFLACTag(const vanto::IURI& uri) : CXiphTag(uri) {}

std::unique_ptr<TagLib::File> CFLACTag::openFile(TagLib::IOStream& stream) {
    return std::make_unique<TagLib::FLAC::File>(&stream, TagLib::ID3v2::FrameFactory::instance(),
                                                true, TagLib::AudioProperties::Average);
}

void CFLACTag::afterOpen() {
    m_comment = static_cast<TagLib::FLAC::File*>(file())->xiphComment(false);
}

TagLib::List<TagLib::FLAC::Picture*> CFLACTag::pictures() {
    return file() ? static_cast<TagLib::FLAC::File*>(file())->pictureList()
                  : TagLib::List<TagLib::FLAC::Picture*>();
}

bool CFLACTag::addPicture(TagLib::FLAC::Picture* picture) {
    static_cast<TagLib::FLAC::File*>(file())->addPicture(picture);
    return true;
}

void CFLACTag::removePicture(TagLib::FLAC::Picture* picture) {
    static_cast<TagLib::FLAC::File*>(file())->removePicture(picture, true);
}

}  // namespace filetag::flactag

namespace filetag::oggtag {

COGGTag::COGGTag(const vanto::IURI& uri) : CXiphTag(uri) {}

std::unique_ptr<TagLib::File> COGGTag::openFile(TagLib::IOStream& stream) {
    return std::make_unique<TagLib::Ogg::Vorbis::File>(&stream, true,
                                                       TagLib::AudioProperties::Average);
}

void COGGTag::afterOpen() {
    m_comment = dynamic_cast<TagLib::Ogg::XiphComment*>(file()->tag());
}

TagLib::List<TagLib::FLAC::Picture*> COGGTag::pictures() {
    return m_comment ? m_comment->pictureList() : TagLib::List<TagLib::FLAC::Picture*>();
}

bool COGGTag::addPicture(TagLib::FLAC::Picture* picture) {
    if (!m_comment) {
        return false;
    }
    m_comment->addPicture(picture);
    return true;
}

void COGGTag::removePicture(TagLib::FLAC::Picture* picture) {
    m_comment->removePicture(picture, true);
}

}  // namespace filetag::oggtag

namespace filetag::opustag {

COPUSTag::COPUSTag(const vanto::IURI& uri) : COGGTag(uri) {}

std::unique_ptr<TagLib::File> COPUSTag::openFile(TagLib::IOStream& stream) {
    return std::make_unique<TagLib::Ogg::Opus::File>(&stream, true,
                                                     TagLib::AudioProperties::Average);
}

}  // namespace filetag::opustag
