#include "aed/data/Project.h"

#include <wx/xml/xml.h>

#include "graphics/ResourceStore.h"

namespace aed::data {

void CProject::reset(int) {
    m_format = kFormatSimple;
    m_title.clear();
    m_splashText.clear();
    m_background = wxBitmap();
    m_volume.clear();
    m_modified = false;
}

void CProject::setFormat(int format) {
    m_format = format >= kFormatAutorun && format <= kFormatGadgetWpf ? format : kFormatSimple;
}

void CProject::read(wxXmlNode* root, graphics::IResourceInputStore& store) {
    reset(0);
    wxXmlNode* project = root ? root->GetChildren() : nullptr;
    while (project &&
           (project->GetType() != wxXML_ELEMENT_NODE || project->GetName() != "project")) {
        project = project->GetNext();
    }
    if (project == nullptr) {
        return;
    }
    long format = m_format;
    if (project->GetAttribute("format").ToLong(&format)) {
        setFormat(static_cast<int>(format));
    }
    m_title = project->GetAttribute("title");
    m_splashText = project->GetAttribute("splash");
    if (wxBitmap* const background = store.readImage(project, "background", nullptr)) {
        m_background = *background;
        delete background;
    }
}

void CProject::write(wxXmlNode* root, graphics::IResourceOutputStore& store) const {
    if (root == nullptr) {
        return;
    }
    auto* const project = new wxXmlNode(wxXML_ELEMENT_NODE, "project");
    root->AddChild(project);
    project->AddAttribute("format", wxString::Format("%d", m_format));
    project->AddAttribute("title", m_title);
    project->AddAttribute("splash", m_splashText);
    if (m_background.IsOk()) {
        store.writeImage(project, "background", &m_background, nullptr);
    }
}

}  // namespace aed::data
