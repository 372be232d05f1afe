#pragma once
// The Graph objects the Facebook portal hands out: albums, photos, videos and feed posts, each
// over the Graph JSON object it was made from, read when asked.

#include <cstdint>

#include "portal/Portal.h"
#include "vanto/core/Object.h"
#include "vanto/data/VariantContainers.h"

namespace portal::facebook {

// A Graph time text as UTC microseconds; 0 when it is no ISO 8601 time.
std::int64_t graphTimeMicros(const vanto::String& text);

class IAlbum : public portal::IAlbum {};
class IPhoto : public portal::IPhoto {};

class IPost : public portal::IPost {
public:
    virtual vanto::P<vanto::IURI> getPicture() const = 0;
    virtual vanto::P<vanto::IURI> getLink() const = 0;
    virtual vanto::String getName() const = 0;
    virtual vanto::String getCaption() const = 0;
    virtual vanto::String getDescription() const = 0;
    virtual vanto::P<vanto::IURI> getIcon() const = 0;
    virtual vanto::String getType() const = 0;
};

// The members every Graph object kind reads alike.
class CGraphObject : public vanto::CObject {
public:
    explicit CGraphObject(const vanto::P<vanto::CVariantMap>& object) : m_object(object) {}
    // The member's text; the default when it is absent or no text.
    vanto::String text(const char16_t* member, const vanto::String& fallback) const {
        return m_object->getString(member, fallback);
    }
    vanto::String getCreatedTimeText() const { return text(u"created_time", vanto::null); }
    vanto::String getModifiedTimeText() const { return text(u"updated_time", vanto::null); }
    const vanto::P<vanto::CVariantMap>& object() const { return m_object; }

protected:
    // The time member as microseconds; -1 when absent.
    std::int64_t timeOf(const char16_t* member) const;

private:
    const vanto::P<vanto::CVariantMap> m_object;
};

class CAlbum : public CGraphObject, public IAlbum {
public:
    using CGraphObject::CGraphObject;
    vanto::String getId() const override { return text(u"id", vanto::null); }
    // "name", with the type word in brackets unless the album's type is "normal".
    vanto::String getName() const override;
    std::int64_t getModifiedTime() const override { return timeOf(u"updated_time"); }
    std::int64_t getCreatedTime() const override { return timeOf(u"created_time"); }
};

// The image of a photo chosen by size.
struct GraphImage {
    vanto::String source{vanto::null};
    std::int64_t height = 0;
    std::int64_t width = 0;
};

class CPhoto : public CGraphObject, public IPhoto {
public:
    using CGraphObject::CGraphObject;
    vanto::String getId() const override { return text(u"id", vanto::null); }
    vanto::String getName() const override { return text(u"name", vanto::null); }
    std::int64_t getModifiedTime() const override { return timeOf(u"updated_time"); }
    std::int64_t getCreatedTime() const override { return timeOf(u"created_time"); }
    // The image whose area (in 64 bits) lies nearest to the wanted one, the first of equals;
    // a null source without images.
    GraphImage getImageSource(std::int64_t area) const;
    vanto::String getLargestImageSource() const;
    // From the largest image's last "." on; null without a source.
    vanto::String getImageExtension() const;
};

class CVideo : public CGraphObject {
public:
    using CGraphObject::CGraphObject;
    vanto::String getId() const { return text(u"id", vanto::null); }
    vanto::String getName() const { return text(u"name", vanto::null); }
    // The source's extension before any query; null without a source.
    vanto::String getSourceExtension() const;
};

class CPost : public CGraphObject, public IPost {
public:
    using CGraphObject::CGraphObject;
    vanto::String getId() const override { return text(u"id", u""); }
    vanto::String getMessage() const override { return text(u"message", u""); }
    std::int64_t getCreatedTime() const override;
    std::int64_t getModifiedTime() const override;
    vanto::P<vanto::IURI> getPicture() const override;
    vanto::P<vanto::IURI> getLink() const override;
    vanto::String getName() const override { return text(u"name", u""); }
    vanto::String getCaption() const override { return text(u"caption", u""); }
    vanto::String getDescription() const override { return text(u"description", u""); }
    vanto::P<vanto::IURI> getIcon() const override;
    vanto::String getType() const override { return text(u"type", u""); }
};

}  // namespace portal::facebook
