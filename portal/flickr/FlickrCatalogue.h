#pragma once
// The photosets of a Flickr account and their photos, asked for with signed REST requests
// (answers in the service's JSONP wrapper) and kept in memory.

#include <map>
#include <string>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/Thumbnail.h"
#include "vanto/data/VariantContainers.h"

namespace portal::flickr {

class CPortal;

class CPhotoset : public vanto::CObject {
public:
    explicit CPhotoset(const vanto::CVariantMap& json);
    vanto::String getTitle() const { return m_title; }
    vanto::String getId() const { return m_id; }

private:
    vanto::String m_title{u""};
    vanto::String m_description{u""};
    vanto::String m_id{u""};
    std::int64_t m_photos = -1;
    std::int64_t m_videos = -1;
};

class CPhoto : public vanto::CObject {
public:
    // Raises the framework's parse error for a number member whose text is no number.
    explicit CPhoto(const vanto::CVariantMap& json);
    vanto::String getId() const { return m_id; }
    vanto::String getSecret() const { return m_secret; }
    vanto::String getServer() const { return m_server; }
    std::int64_t getFarm() const { return m_farm; }
    vanto::String getTitle() const { return m_title; }
    vanto::String getMedia() const { return m_media; }
    // Square, thumbnail, small, medium, as far as the service gave them.
    const std::vector<vanto::P<vanto::CThumbnail>>& getThumbnails() const { return m_thumbnails; }
    vanto::CDateTime getTaken() const { return m_taken; }
    vanto::CDateTime getUploaded() const { return m_uploaded; }
    vanto::CDateTime getUpdated() const { return m_updated; }

private:
    std::vector<vanto::P<vanto::CThumbnail>> m_thumbnails;
    vanto::String m_id, m_secret, m_server, m_title, m_media;
    std::int64_t m_farm = 0;
    vanto::CDateTime m_taken, m_uploaded, m_updated;
};

using PhotosetList = std::vector<vanto::P<CPhotoset>>;
using PhotoList = std::vector<vanto::P<CPhoto>>;

// Both lists are asked for when first needed and kept; an empty answer is asked for again.
// A list whose answer fails part-way is not kept: the error goes to the caller and the next
// call asks again. The catalogue knows its portal only while the portal lives (the portal
// cuts the link when it goes); a catalogue that must load after that raises an error.
class CPhotosets : public vanto::CObject {
public:
    explicit CPhotosets(CPortal& portal) : m_portal(&portal) {}

    const PhotosetList& getPhotosets();
    const PhotoList& getPhotos(const CPhotoset& photoset);
    vanto::P<CPhotoset> findPhotoset(const vanto::String& id);
    vanto::P<CPhoto> findPhoto(const vanto::String& photosetId, const vanto::String& photoId);
    // Empties the list of photosets (the photo lists stay).
    void clear() { m_photosets.clear(); }
    void detachPortal() { m_portal = nullptr; }

    // The answer's object of a signed GET. Code 102 for another status than 200, an answer
    // that is no JSON object, or a "stat" other than "ok"; a "fail" that refuses the login
    // (an HTTP 401 or the service's code 98, invalid token) logs the portal out first, any
    // other failure keeps the tokens.
    vanto::P<vanto::CVariantMap> request(const vanto::String& url);

private:
    CPortal& portal() const;

    CPortal* m_portal;
    PhotosetList m_photosets;
    std::map<std::u16string, PhotoList> m_photos;
};

// Letters, digits and "-._~" stay; every other byte of the UTF-8 form is %-escaped.
vanto::String queryEscaped(const vanto::String& text);

// The JSON text of an answer: spaces trimmed and the "jsonFlickrApi(...)" wrapper removed.
vanto::String unwrapFlickrAnswer(const vanto::String& body);

}  // namespace portal::flickr
