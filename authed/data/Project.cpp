/*
 * Holds the project's values and stores them as a "project" element below the one the host gives.
 * write and read mirror each other: plain values are attributes, movies are child elements with
 * their pictures in the resource store, and the produced file tree is nested folder and file
 * elements. read starts with reset, so what the element lacks keeps its default. The main page's
 * name and the modified flag are not stored; they come from reset.
 */
#include "authed/data/Project.h"

#include <wx/xml/xml.h>

#include "graphics/ResourceStore.h"
#include "wxutil/WxText.h"

namespace authed::data {

namespace {

long attributeNumber(const wxXmlNode* node, const char* name, long fallback) {
    long value = fallback;
    // Covers an absent attribute as well as text that is not wholly a number, such as "12x".
    if (!node->GetAttribute(name).ToLong(&value)) {
        return fallback;
    }
    return value;
}

wxXmlNode* child(wxXmlNode* parent, const char* name) {
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    // The parent owns the node from here on and deletes it with itself.
    parent->AddChild(node);
    return node;
}

void writeItem(wxXmlNode* parent, const SVolumeItem& item) {
    wxXmlNode* node = child(parent, item.folder ? "folder" : "file");
    node->AddAttribute("name", item.name);
    node->AddAttribute("path", item.path);
    // Writes the items in list order, each below its folder, so readItem gets back the same
    // nesting and order.
    for (const SVolumeItem& inner : item.items) {
        writeItem(node, inner);
    }
}

SVolumeItem readItem(const wxXmlNode* node) {
    SVolumeItem item;
    item.folder = node->GetName() == "folder";
    item.name = node->GetAttribute("name");
    item.path = node->GetAttribute("path");
    for (const wxXmlNode* inner = node->GetChildren(); inner; inner = inner->GetNext()) {
        // Text nodes and elements of other names are passed over.
        if (inner->GetType() == wxXML_ELEMENT_NODE &&
            (inner->GetName() == "folder" || inner->GetName() == "file")) {
            item.items.push_back(readItem(inner));
        }
    }
    return item;
}

}  // namespace

CProject::CProject() {
    // Needed besides the member initialisers, which leave the main page's name empty and the
    // volume's root not a folder.
    reset();
}

void CProject::reset() {
    m_format = kFormatDvd;
    m_tvSystem = kTvAutomatic;
    m_aspectRatio = kAspect16to9;
    m_noMenu = false;
    m_theme.clear();
    m_media = kMediaDisc;
    m_mediaFolder.clear();
    m_targetSize = -1;
    m_title.clear();
    wxutil::lookupWxText(m_mainPage, vanto::String(u"authed.CProject.MainPage"),
                         vanto::String(u"Main Page"));
    m_movies.clear();
    m_volume = SVolumeItem{true, wxString(), wxString(), {}};
    m_modified = false;
}

void CProject::read(wxXmlNode* element, graphics::IResourceInputStore& store) {
    reset();
    if (element == nullptr) {
        return;
    }
    wxXmlNode* project = nullptr;
    // The first "project" child is taken; other children of the host's element are ignored.
    for (wxXmlNode* node = element->GetChildren(); node; node = node->GetNext()) {
        if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == "project") {
            project = node;
            break;
        }
    }
    if (project == nullptr) {
        return;
    }
    // After reset each member holds its default and so serves as its own fallback.
    m_format = static_cast<int>(attributeNumber(project, "format", m_format));
    m_tvSystem = static_cast<int>(attributeNumber(project, "tvsystem", m_tvSystem));
    m_aspectRatio = static_cast<int>(attributeNumber(project, "aspect", m_aspectRatio));
    m_noMenu = attributeNumber(project, "nomenu", 0) != 0;
    m_theme = project->GetAttribute("theme");
    m_media = static_cast<int>(attributeNumber(project, "media", m_media));
    m_mediaFolder = project->GetAttribute("mediafolder");
    // Starts from the reset value, so a missing attribute leaves -1, no target size.
    long long size = m_targetSize;
    project->GetAttribute("targetsize").ToLongLong(&size);
    m_targetSize = size;
    m_title = project->GetAttribute("title");
    for (wxXmlNode* node = project->GetChildren(); node; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE) {
            continue;
        }
        if (node->GetName() == "movie") {
            SMovie movie;
            movie.name = node->GetAttribute("name");
            // A movie without the attribute counts as a file, the same default as in SMovie.
            movie.isFile = attributeNumber(node, "file", 1) != 0;
            movie.path = node->GetAttribute("path");
            node->GetAttribute("duration").ToCDouble(&movie.duration);
            // The returned bitmap belongs to this code: it is copied into the movie and then
            // deleted. A null result leaves the movie without a thumbnail.
            if (wxBitmap* thumbnail = store.readImage(node, "thumbnail", nullptr)) {
                movie.thumbnail = *thumbnail;
                delete thumbnail;
            }
            m_movies.push_back(std::move(movie));
        } else if (node->GetName() == "volume") {
            m_volume = readItem(node);
            // readItem takes the kind from the element's name, and "volume" is not "folder", so
            // the root is marked as a folder here.
            m_volume.folder = true;
        }
    }
}

void CProject::write(wxXmlNode* element, graphics::IResourceOutputStore& store) const {
    if (element == nullptr) {
        return;
    }
    // A new element is added without a look for an earlier one, and read takes the first, so the
    // host's element should hold none yet.
    wxXmlNode* project = child(element, "project");
    project->AddAttribute("format", wxString::Format("%d", m_format));
    project->AddAttribute("tvsystem", wxString::Format("%d", m_tvSystem));
    project->AddAttribute("aspect", wxString::Format("%d", m_aspectRatio));
    project->AddAttribute("nomenu", m_noMenu ? "1" : "0");
    project->AddAttribute("theme", m_theme);
    project->AddAttribute("media", wxString::Format("%d", m_media));
    project->AddAttribute("mediafolder", m_mediaFolder);
    project->AddAttribute("targetsize",
                          wxString::Format("%lld", static_cast<long long>(m_targetSize)));
    project->AddAttribute("title", m_title);
    for (const SMovie& movie : m_movies) {
        wxXmlNode* node = child(project, "movie");
        node->AddAttribute("name", movie.name);
        node->AddAttribute("file", movie.isFile ? "1" : "0");
        node->AddAttribute("path", movie.path);
        // Written in the C locale, with a point for decimals, to match ToCDouble in read whatever
        // the user's language.
        node->AddAttribute("duration", wxString::FromCDouble(movie.duration));
        if (movie.thumbnail.IsOk()) {
            store.writeImage(node, "thumbnail", &movie.thumbnail, nullptr);
        }
    }
    // An empty tree gets no element, and read then keeps the empty root from reset. The root's own
    // name and path are not written.
    if (!m_volume.items.empty()) {
        wxXmlNode* volume = child(project, "volume");
        for (const SVolumeItem& item : m_volume.items) {
            writeItem(volume, item);
        }
    }
}

}  // namespace authed::data
