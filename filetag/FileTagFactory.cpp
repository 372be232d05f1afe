/*
 * Maps a file name's extension to a tag class, creates the tag object and makes sure it is open
 * before handing it out. createFileTag takes the first matching entry of kChoices, whose function
 * pointer builds the object. isSupported answers from its own list and creates nothing.
 */
#include "filetag/FileTagFactory.h"

#include <array>
#include <functional>

#include "filetag/APETag.h"
#include "filetag/ID3Tag.h"
#include "filetag/MP4Tag.h"
#include "filetag/RIFFTag.h"
#include "filetag/WMATag.h"
#include "filetag/XiphTag.h"

namespace filetag {

namespace {

template <class T>
P<IFileTag> make(const vanto::IURI& uri) {
    return vanto::newObject<T>(uri);
}

struct SChoice {
    const char* extension;
    P<IFileTag> (*create)(const vanto::IURI&);
};

// Each entry pairs an extension, dot included as extensionOf returns it, with an instance of make;
// several extensions may share one class.
constexpr std::array<SChoice, 11> kChoices = {{
    {".mp3", &make<id3tag::CID3Tag>},
    {".wav", &make<rifftag::CRIFFTag>},
    {".flac", &make<flactag::CFLACTag>},
    {".ogg", &make<oggtag::COGGTag>},
    {".opus", &make<opustag::COPUSTag>},
    {".wma", &make<wmatag::CWMATag>},
    {".asf", &make<wmatag::CWMATag>},
    {".mp4", &make<mp4tag::CMP4Tag>},
    {".m4a", &make<mp4tag::CMP4Tag>},
    {".aac", &make<mp4tag::CMP4Tag>},
    {".ape", &make<apetag::CAPETag>},
}};

// The extension from the file name's last dot on, dot included; empty without a dot.
String extensionOf(const vanto::IURI& uri) {
    const std::u16string name = uri.getFileName().toStdU16String();
    const std::size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? String() : String::copyOf(name.substr(dot).c_str());
}

}  // namespace

P<IFileTag> CFileTagFactory::createFileTag(const P<vanto::IURI>& uri) {
    if (!uri) {
        return nullptr;
    }
    const String extension = extensionOf(*uri);
    for (const SChoice& choice : kChoices) {
        if (extension->equalsIgnoreCase(choice.extension, 0, -1)) {
            P<IFileTag> tag = choice.create(*uri);
            // A tag that is already open after construction is not opened a second time. If open
            // raises, the reference held here releases the new object.
            if (!tag->isOpen()) {
                tag->open();
            }
            return tag;
        }
    }
    return nullptr;
}

bool CFileTagFactory::isSupported(const P<vanto::IURI>& uri) {
    if (!uri) {
        return false;
    }
    // This list is separate from kChoices: an extension added there is not reported as supported
    // until it is added here too.
    const String extension = extensionOf(*uri);
    for (const char* supported :
         {".mp3", ".wav", ".flac", ".ogg", ".opus", ".wma", ".asf", ".mp4", ".aac", ".m4a"}) {
        if (extension->equalsIgnoreCase(supported, 0, -1)) {
            return true;
        }
    }
    return false;
}

}  // namespace filetag

void vanto::TGlobalObjectCreator<filetag::CFileTagFactory>::create(
    P<filetag::CFileTagFactory>& out) {
    out = newObject<filetag::CFileTagFactory>();
}
