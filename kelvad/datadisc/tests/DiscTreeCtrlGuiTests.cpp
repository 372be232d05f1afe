/*
 * Checks how the folder tree follows a compilation volume. The fixture builds the same folders for
 * each test and shows the tree in a frame; a test then calls Refresh with the volume and the
 * folder to select, or null for none. Changes to folders or the label go through the engine, so
 * another Refresh has to follow before the tree is read again. Results are read as an indented
 * outline, as item ids and from the record kept for an item.
 */
#include "kelvad/datadisc/DiscTreeCtrl.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "kelvad/datadisc/tests/DataDiscTestSupport.h"
#include "kelvad/enginetexts/EngineNodes.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using datadisctest::ProjectEngine;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;
using vorx::Ref;

Ref<vorx::IDirectory> addFolder(vorx::IDirectory* parent, const std::string& name) {
    return Ref<vorx::IDirectory>::adopt(parent->AddDirectory(voltest::text(name).get()));
}

// The paths used here start and end with a backslash. The returned reference has to outlive the
// raw pointer taken from it; where a call gets folderAt(...).get() directly, the temporary lasts
// until that call has returned.
Ref<vorx::IDirectory> folderAt(vorx::IDirectory* root, const char16_t* path) {
    return Ref<vorx::IDirectory>::adopt(resolveFolderPath(vanto::String(path), root));
}

// A compilation of folders (and one file, which the tree leaves out) beside its tree.
class DiscTree : public ::testing::Test {
protected:
    DiscTree() {
        datadisctest::prepareGui();
        volume = engine.newVolume();
        volume->SetLabel(voltest::text("Holiday 2024").get());
        root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        const auto photos = addFolder(root.get(), "Photos");
        addFolder(photos.get(), "Beach");
        addFolder(photos.get(), "mountains");
        addFolder(addFolder(photos.get(), "City").get(), "Night");
        addFolder(root.get(), "Documents");
        addFolder(root.get(), "audio");
        Ref<vorx::IFile>::adopt(root->AddFile(
            voltest::text("readme.txt").get(),
            Ref<vorx::IReadStream>::adopt(engine.manager->CreateMemoryStream("hi", 2, nullptr))
                .get()));
        frame = new wxFrame(nullptr, wxID_ANY, "Disc layout", wxDefaultPosition, wxSize(300, 360));
        tree = new CDiscTreeCtrl(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(tree, wxSizerFlags(1).Expand());
        frame->SetSizer(sizer);
        frame->Show();
        yieldToEvents();
    }
    ~DiscTree() override {
        // Destroy may only queue a top-level window for deletion, so events are run once more
        // while the volume, its root and the engine still exist; those members go after the
        // destructor body. The tree goes with the frame, as its child.
        frame->Destroy();
        yieldToEvents();
    }

    // The tree as indented lines; "+" marks an item with an expand button, "*" the selection.
    std::string Outline(const wxTreeItemId& item, int depth, bool selection) const {
        // Depth is 0 at the root and adds two blanks a level, so City below Photos, at depth 2,
        // reads "    City + *" when it has a subfolder and is selected.
        std::string text = std::string(2 * depth, ' ') + tree->GetItemText(item).utf8_string() +
                           (tree->ItemHasChildren(item) ? " +" : "") +
                           (selection && tree->GetSelection() == item ? " *" : "") + "\n";
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie)) {
            text += Outline(child, depth + 1, selection);
        }
        return text;
    }
    // Without a folder to select the toolkit chooses the selection: selection false leaves
    // it out.
    std::string Outline(bool selection = true) const {
        return tree->GetRootItem().IsOk() ? Outline(tree->GetRootItem(), 0, selection) : "";
    }
    wxTreeItemId Item(const char16_t* path) const {
        return tree->FindItemByPath(vanto::String(path));
    }

    // Declared before the references taken from it, so it is destroyed after them: members go in
    // reverse order.
    ProjectEngine engine;
    Ref<vorx::IVolume> volume;
    Ref<vorx::IDirectory> root;
    wxFrame* frame;
    CDiscTreeCtrl* tree;
};

TEST_F(DiscTree, ShowsTheFoldersSortedWithoutCaseAndSelectsTheGivenOne) {
    tree->Refresh(volume.get(), folderAt(root.get(), u"\\Photos\\City\\").get());
    // Sorting by character code would put "Documents" and "Photos" before "audio"; its place at
    // the top shows that case is ignored.
    EXPECT_EQ(Outline(),
              "Holiday 2024 +\n"
              "  audio\n"
              "  Documents\n"
              "  Photos +\n"
              "    Beach\n"
              "    City + *\n"
              "      Night\n"
              "    mountains\n");
    // The lookup path is in lower case, while the record keeps the spelling of the folders' names.
    const SDiscTreeItem* const record = tree->GetItemRecord(Item(u"\\photos\\city\\"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->path.toStdString(), "\\Photos\\City\\");
    EXPECT_EQ(record->name.toStdString(), "City");
    EXPECT_EQ(tree->GetItemRecord(tree->GetRootItem())->path.toStdString(), "\\");
    tree->Expand(Item(u"\\Photos\\"));
    tree->SelectItem(Item(u"\\Photos\\City\\"));
    yieldToEvents();
    saveScreenshot(captureWindow(*frame), "datadisc-tree");
}

TEST_F(DiscTree, KeepsItemsAndExpansionOfFoldersThatStayedAndRebuildsRenamedOnes) {
    tree->Refresh(volume.get(), nullptr);
    // Item ids taken before the changes show later whether Refresh kept an item or put another in
    // its place.
    const wxTreeItemId photos = Item(u"\\Photos\\");
    const wxTreeItemId city = Item(u"\\Photos\\City\\");
    tree->Expand(photos);
    tree->Expand(city);
    const wxTreeItemId documents = Item(u"\\Documents\\");

    // Photos/City becomes Photos/Town; Documents loses a folder it never had; audio goes.
    const auto cityFolder = folderAt(root.get(), u"\\Photos\\City\\");
    cityFolder->SetName(voltest::text("Town").get());
    const auto audio = folderAt(root.get(), u"\\audio\\");
    ASSERT_TRUE(root->Remove(audio.get()));
    // Documents had no subfolder until now, so its kept item has to gain a child and a button.
    addFolder(folderAt(root.get(), u"\\Documents\\").get(), "Letters");
    tree->Refresh(volume.get(), nullptr);

    EXPECT_EQ(Item(u"\\Photos\\"), photos);
    EXPECT_TRUE(tree->IsExpanded(photos));
    EXPECT_EQ(Item(u"\\Documents\\"), documents);
    EXPECT_FALSE(Item(u"\\Photos\\City\\").IsOk());
    EXPECT_FALSE(Item(u"\\audio\\").IsOk());
    // The id in city is not used from here on, since its item went with the old name; the renamed
    // folder is looked up anew.
    const wxTreeItemId town = Item(u"\\Photos\\Town\\");
    ASSERT_TRUE(town.IsOk());
    EXPECT_FALSE(tree->IsExpanded(town)) << "a renamed folder is a new item";
    EXPECT_TRUE(Item(u"\\Photos\\Town\\Night\\").IsOk()) << "with its subtree rebuilt";
    EXPECT_EQ(Outline(false),
              "Holiday 2024 +\n"
              "  Documents +\n"
              "    Letters\n"
              "  Photos +\n"
              "    Beach\n"
              "    mountains\n"
              "    Town +\n"
              "      Night\n");
}

TEST_F(DiscTree, ANameThatChangesOnlyInCaseKeepsItsItem) {
    tree->Refresh(volume.get(), nullptr);
    const wxTreeItemId photos = Item(u"\\Photos\\");
    tree->Expand(photos);
    // With case ignored the path is still the same, so the item and its expansion stay, but the
    // shown text and the path in the record have to take the new spelling.
    folderAt(root.get(), u"\\Photos\\")->SetName(voltest::text("PHOTOS").get());
    volume->SetLabel(voltest::text("Holiday 2025").get());
    tree->Refresh(volume.get(), nullptr);
    EXPECT_EQ(Item(u"\\photos\\"), photos);
    EXPECT_TRUE(tree->IsExpanded(photos));
    EXPECT_EQ(tree->GetItemText(photos), "PHOTOS");
    EXPECT_EQ(tree->GetItemRecord(photos)->path.toStdString(), "\\PHOTOS\\");
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "Holiday 2025");
}

TEST_F(DiscTree, AFolderWithoutSubfoldersHasNoButtonAndNoVolumeEmptiesTheTree) {
    tree->Refresh(volume.get(), nullptr);
    EXPECT_FALSE(tree->ItemHasChildren(Item(u"\\Documents\\")));
    EXPECT_TRUE(tree->ItemHasChildren(Item(u"\\Photos\\")));
    const auto night = folderAt(root.get(), u"\\Photos\\City\\Night\\");
    // City loses its only subfolder, so the next Refresh has to take its button away.
    ASSERT_TRUE(folderAt(root.get(), u"\\Photos\\City\\")->Remove(night.get()));
    tree->Refresh(volume.get(), nullptr);
    EXPECT_FALSE(tree->ItemHasChildren(Item(u"\\Photos\\City\\")));

    tree->Refresh(nullptr, nullptr);
    EXPECT_EQ(tree->GetCount(), 0u);
    EXPECT_EQ(Outline(), "");
    // And it is built again from scratch.
    tree->Refresh(volume.get(), root.get());
    EXPECT_EQ(tree->GetSelection(), tree->GetRootItem());
    // The root, audio, Documents, Photos, Beach, City and mountains make 7; Night was removed
    // above and readme.txt is a file.
    EXPECT_EQ(tree->GetCount(), 7u);
}

}  // namespace
