// The compilation page's path bar: shown in the place of the path combo and the Up button when
// feature 32 is on, it follows the folder the list shows and navigates the page to the folder
// the user chooses in it.
#include <algorithm>

#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"
#include "kelvad/datadisc/BreadCrumbCtrl.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/datadisc/PathCombo.h"

namespace {

// An engine folder as the bar reads it; its location is the tree's relative path text.
class CEngineCrumbFolder : public vanto::CObject, public IBreadCrumbFolder {
public:
    explicit CEngineCrumbFolder(vorx::Ref<vorx::IDirectory> folder) : m_folder(std::move(folder)) {}

    std::u16string GetLocation() override {
        std::vector<std::u16string> names;
        vorx::Ref<vorx::IDirectory> walk = m_folder;
        for (auto parent = datadisc::parentOf(walk.get());
             parent && !datadisc::sameNode(parent.get(), walk.get());
             parent = datadisc::parentOf(walk.get())) {
            names.push_back(datadisc::nodeName(walk.get()));
            walk = parent;
        }
        std::u16string location;
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            location += *name + u"\\";
        }
        return location;
    }
    std::u16string GetName() override { return datadisc::nodeName(m_folder.get()); }
    std::vector<std::u16string> GetSubfolderNames() override {
        std::vector<std::u16string> names;
        for (const auto& sub : datadisc::childrenOf(m_folder.get(), vorx::kEnumDirectories)) {
            names.push_back(datadisc::nodeName(sub.get()));
        }
        return names;
    }
    vanto::P<IBreadCrumbFolder> GetParent() override {
        const auto parent = datadisc::parentOf(m_folder.get());
        if (!parent || datadisc::sameNode(parent.get(), m_folder.get())) {
            return nullptr;
        }
        return vanto::newObject<CEngineCrumbFolder>(parent);
    }

private:
    vorx::Ref<vorx::IDirectory> m_folder;
};

}  // namespace

// The page's side of the bar: a chosen location becomes the folder the page shows.
class CAddFilesAndDirsDlg::CBreadCrumbBridge : public IBreadCrumbCtrlListener {
public:
    explicit CBreadCrumbBridge(CAddFilesAndDirsDlg& page) : m_page(page) {}

    void OnBreadCrumbFolderChosen(const std::u16string& location) override {
        if (!m_page.m_pVolume) {
            return;
        }
        const auto root = vorx::Ref<vorx::IDirectory>::adopt(m_page.m_pVolume->GetRootDirectory());
        const auto folder = datadisc::findDirectoryByPath(location, root.get());
        if (folder) {
            m_page.CallAfter([page = &m_page, folder] { page->SetCurrentDirectory(folder); });
        }
    }

private:
    CAddFilesAndDirsDlg& m_page;
};

void CAddFilesAndDirsDlg::CreateBreadCrumb() {
    if (!m_useBreadCrumb || m_breadCrumb != nullptr) {
        return;
    }
    const wxRect combo = m_pathCombo->GetRect();
    const wxRect up = m_upButton->GetRect();
    const int right = std::max(combo.GetRight(), up.GetRight());
    m_breadCrumbBridge = std::make_shared<CBreadCrumbBridge>(*this);
    m_breadCrumb = new CBreadCrumbCtrl(this, addfilesids::kBreadCrumb, combo.GetPosition(),
                                       wxSize(right - combo.x + 1, combo.height));
    m_breadCrumb->LoadSkin(m_breadCrumbBridge.get());
    const int height = std::max(combo.height, m_breadCrumb->GetBestSize().y);
    m_breadCrumb->SetSize(combo.x, combo.y + (combo.height - height) / 2, right - combo.x + 1,
                          height);
    GetLayout().AddWindow(m_breadCrumb, anchor::kLeft | anchor::kRight);
    UpdateBreadCrumb();
}

void CAddFilesAndDirsDlg::UpdateBreadCrumb() {
    if (m_breadCrumb == nullptr) {
        return;
    }
    m_breadCrumb->SetFolder(
        m_pCurrentDirectory ? vanto::newObject<CEngineCrumbFolder>(m_pCurrentDirectory) : nullptr);
}
