#pragma once
// The authoring module's project: the disc's format, TV system and aspect ratio, the menu
// choice and theme, the target medium, the disc title, the movies and the file tree the module
// produced for the disc.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/string.h>

class wxXmlNode;
namespace graphics {
class IResourceInputStore;
class IResourceOutputStore;
}  // namespace graphics

namespace authed::data {

// One movie of the project: a movie file (with its path) or a slideshow.
struct SMovie {
    wxString name;
    bool isFile = true;
    wxString path;
    double duration = 0.0;
    // May be none.
    wxBitmap thumbnail;
};

// An item of the produced file tree: a folder with its items, or a file with its full path.
struct SVolumeItem {
    bool folder = false;
    wxString name;
    wxString path;
    std::vector<SVolumeItem> items;
};

// GUI thread only (pictures). read raises nothing: values it does not find keep their reset
// values, a thumbnail it cannot read is none.
class CProject {
public:
    // Disc formats, TV systems, aspect ratios and media.
    static constexpr int kFormatDvd = 0;
    static constexpr int kFormatBluRay720 = 1;
    static constexpr int kFormatBluRay1080 = 2;
    static constexpr int kTvPal = 0;
    static constexpr int kTvNtsc = 1;
    static constexpr int kTvAutomatic = 2;
    static constexpr int kAspect16to9 = 0;
    static constexpr int kAspect4to3 = 1;
    static constexpr int kMediaDisc = 0;
    static constexpr int kMediaVolume = 1;
    static constexpr int kMediaFolder = 2;

    CProject();

    // The module's defaults: DVD, automatic TV system, 16:9, a menu without theme, the disc as
    // medium, no target size, no movies, an empty volume, the main page's name "Main Page"
    // (key "authed.CProject.MainPage"), not modified.
    void reset();
    // The project from the element the host gave (its children as write made them) with the
    // attachments from the store.
    void read(wxXmlNode* element, graphics::IResourceInputStore& store);
    // The project into the element, its thumbnails into the store.
    void write(wxXmlNode* element, graphics::IResourceOutputStore& store) const;

    int getFormat() const { return m_format; }
    void setFormat(int format) { m_format = format; }
    bool isBluRay() const { return m_format != kFormatDvd; }
    int getTvSystem() const { return m_tvSystem; }
    void setTvSystem(int system) { m_tvSystem = system; }
    int getAspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(int ratio) { m_aspectRatio = ratio; }
    bool hasNoMenu() const { return m_noMenu; }
    void setNoMenu(bool noMenu) { m_noMenu = noMenu; }
    const wxString& getThemeName() const { return m_theme; }
    void setThemeName(const wxString& theme) { m_theme = theme; }
    int getMedia() const { return m_media; }
    void setMedia(int media) { m_media = media; }
    const wxString& getMediaFolder() const { return m_mediaFolder; }
    void setMediaFolder(const wxString& folder) { m_mediaFolder = folder; }
    // -1: none.
    std::int64_t getTargetSize() const { return m_targetSize; }
    void setTargetSize(std::int64_t size) { m_targetSize = size; }
    const wxString& getTitle() const { return m_title; }
    void setTitle(const wxString& title) { m_title = title; }
    const wxString& getMainPageName() const { return m_mainPage; }
    std::vector<SMovie>& getMovies() { return m_movies; }
    const std::vector<SMovie>& getMovies() const { return m_movies; }
    // The produced file tree (empty before anything was produced).
    SVolumeItem& getVolume() { return m_volume; }
    const SVolumeItem& getVolume() const { return m_volume; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

private:
    int m_format = kFormatDvd;
    int m_tvSystem = kTvAutomatic;
    int m_aspectRatio = kAspect16to9;
    bool m_noMenu = false;
    wxString m_theme;
    int m_media = kMediaDisc;
    wxString m_mediaFolder;
    std::int64_t m_targetSize = -1;
    wxString m_title;
    wxString m_mainPage;
    std::vector<SMovie> m_movies;
    SVolumeItem m_volume;
    bool m_modified = false;
};

}  // namespace authed::data
