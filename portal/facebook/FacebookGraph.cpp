#include "portal/facebook/FacebookGraph.h"

#include <limits>

#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/ISO8601Parser.h"

namespace portal::facebook {

namespace {

vanto::P<vanto::IURI> graphUri(const vanto::String& text) {
    return vanto::newObject<vanto::CURI>(text);
}

std::int64_t graphAbsolute(std::int64_t value) {
    return value < 0 ? -value : value;
}

}  // namespace

std::int64_t graphTimeMicros(const vanto::String& text) {
    if (text.isNull() || text.isEmpty()) {
        return 0;
    }
    try {
        return vanto::CISO8601Parser().parse(text).toMicroseconds();
    } catch (const vanto::CException&) {
        return 0;
    }
}

std::int64_t CGraphObject::timeOf(const char16_t* member) const {
    const vanto::String value = text(member, vanto::null);
    return value.isNull() ? -1 : graphTimeMicros(value);
}

vanto::String CAlbum::getName() const {
    const vanto::String name = text(u"name", vanto::null);
    const vanto::String type = text(u"type", vanto::null);
    const vanto::String lowered = type.isNull() ? vanto::String(u"") : type.toLowerCase();
    if (lowered == vanto::String(u"normal")) {
        return name;
    }
    struct Word {
        const char16_t* type;
        const char16_t* key;
        const char16_t* english;
    };
    static constexpr Word kWords[] = {
        {u"wall", u"portal.facebook.type.wall", u"Wall"},
        {u"mobile", u"portal.facebook.type.mobile", u"Mobile"},
        {u"profile", u"portal.facebook.type.profile", u"Profile"},
    };
    vanto::String word = type.isNull() ? vanto::String(u"") : type;
    for (const Word& entry : kWords) {
        if (lowered == vanto::String(entry.type)) {
            word = vanto::lookupText(vanto::String(entry.key), vanto::String(entry.english));
        }
    }
    return (name.isNull() ? vanto::String(u"") : name) + u" (" + word + u")";
}

GraphImage CPhoto::getImageSource(std::int64_t area) const {
    GraphImage chosen;
    const vanto::P<vanto::CVariantArray> images = object()->getArray(u"images");
    if (!images) {
        return chosen;
    }
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (std::int32_t i = 0; i < images->getCount(); ++i) {
        const vanto::P<vanto::CVariantMap> image = images->getMap(i);
        if (!image) {
            continue;
        }
        const std::int64_t height = image->getInt64(u"height", 0);
        const std::int64_t width = image->getInt64(u"width", 0);
        const std::int64_t distance = graphAbsolute(area - width * height);
        if (distance < best) {
            best = distance;
            chosen = GraphImage{image->getString(u"source", vanto::null), height, width};
        }
    }
    return chosen;
}

vanto::String CPhoto::getLargestImageSource() const {
    return getImageSource(std::numeric_limits<std::int64_t>::max()).source;
}

vanto::String CPhoto::getImageExtension() const {
    const vanto::String source = getLargestImageSource();
    if (source.isNull() || source.isEmpty()) {
        return vanto::String(vanto::null);
    }
    const std::u16string text = source.toStdU16String();
    const auto dot = text.rfind(u'.');
    if (dot == std::u16string::npos) {
        return vanto::String(u"");
    }
    const std::u16string extension = text.substr(dot);
    return vanto::String(extension.c_str(), static_cast<std::int32_t>(extension.size()));
}

vanto::String CVideo::getSourceExtension() const {
    const vanto::String source = text(u"source", vanto::null);
    if (source.isNull() || source.isEmpty()) {
        return vanto::String(vanto::null);
    }
    std::u16string text = source.toStdU16String();
    text = text.substr(0, text.find(u'?'));
    const auto dot = text.rfind(u'.');
    if (dot == std::u16string::npos) {
        return vanto::String(u"");
    }
    const std::u16string extension = text.substr(dot);
    return vanto::String(extension.c_str(), static_cast<std::int32_t>(extension.size()));
}

std::int64_t CPost::getCreatedTime() const {
    return graphTimeMicros(text(u"created_time", u""));
}

std::int64_t CPost::getModifiedTime() const {
    return graphTimeMicros(text(u"updated_time", u""));
}

vanto::P<vanto::IURI> CPost::getPicture() const {
    return graphUri(text(u"picture", u""));
}

vanto::P<vanto::IURI> CPost::getLink() const {
    return graphUri(text(u"link", u""));
}

vanto::P<vanto::IURI> CPost::getIcon() const {
    return graphUri(text(u"icon", u""));
}

}  // namespace portal::facebook
