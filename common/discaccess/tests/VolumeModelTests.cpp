/*
 * Exercises an in-memory tree of disc files and folders: the disc paths it derives, its parent
 * links, deep copies, failed copies and clearing. Tests start from a small fixed tree built afresh
 * for each of them, and change or copy parts of it. The fixture holds a pointer of its own to the
 * volume and each item, so a test can still ask an item for its parent or path after a folder has
 * let it go.
 */
#include "common/discaccess/VolumeModel.h"

#include <gtest/gtest.h>

#include "vanto/core/Exception.h"

namespace common::anvil::wx {
namespace {

using vanto::newObject;
using vanto::P;

// root: a.b.c, x/ (a.b.c, y/ (z.txt))
struct Tree {
    P<CDataVolume> volume = newObject<CDataVolume>();
    P<CFile> rootFile = newObject<CFile>(wxS("a.b.c"), wxFileName(wxS("/src/a.b.c")), 5);
    P<CFolder> x = newObject<CFolder>(wxS("x"), wxFileName());
    P<CFile> xFile = newObject<CFile>(wxS("a.b.c"), wxFileName(wxS("/src/x/a.b.c")), 7);
    P<CFolder> y = newObject<CFolder>(wxS("y"), wxFileName());
    P<CFile> z = newObject<CFile>(wxS("z.txt"), wxFileName(wxS("/src/x/y/z.txt")), 11);

    // The order of adding fixes the indices the tests use: in x, the file is item 0 and y is item
    // 1.
    Tree() {
        volume->getRoot()->addItem(rootFile);
        volume->getRoot()->addItem(x);
        x->addItem(xFile);
        x->addItem(y);
        y->addItem(z);
    }
};

TEST(VolumeModel, DiscPathsAreRelativeToTheRootAndKeepWholeFileNames) {
    const Tree tree;
    struct Case {
        const CVolumeItem* item;
        const char* text;
    };
    // A file directly in the root has a leading slash, a folder there has none. Deeper items join
    // the folder names with single slashes, as in "x/y/z.txt".
    const Case cases[] = {
        {tree.rootFile.get(), "/a.b.c"}, {tree.x.get(), "x"},         {tree.xFile.get(), "x/a.b.c"},
        {tree.y.get(), "x/y"},           {tree.z.get(), "x/y/z.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.item->getDiscPathText(), wxString::FromUTF8(c.text)) << c.text;
    }
    // The name stays whole: splitting at the last dot would give the name "a.b" and the extension
    // "c". The one directory counted is x.
    const wxFileName path = tree.xFile->getDiscPath();
    EXPECT_EQ(path.GetName(), wxS("a.b.c"));
    EXPECT_TRUE(path.GetExt().empty());
    EXPECT_EQ(path.GetDirCount(), 1u);
    EXPECT_TRUE(tree.volume->getRoot()->getDiscPathText().empty());
}

TEST(VolumeModel, ParentsFollowAddingAndRemoving) {
    Tree tree;
    EXPECT_FALSE(tree.volume->getRoot()->getParent());
    EXPECT_EQ(tree.y->getParent().get(), tree.x.get());
    EXPECT_EQ(tree.x->getItemCount(), 2);
    EXPECT_EQ(tree.x->getItem(1).get(), tree.y.get());
    // Both ends of the range are tried: 2 equals the item count and -1 lies below it. Either gives
    // an empty pointer, not an error.
    EXPECT_FALSE(tree.x->getItem(2));
    EXPECT_FALSE(tree.x->getItem(-1));

    // An equal but different file is not the one held.
    const P<CFile> lookalike = newObject<CFile>(wxS("a.b.c"), wxFileName(wxS("/src/x/a.b.c")), 7);
    tree.x->removeItem(lookalike.get());
    EXPECT_EQ(tree.x->getItemCount(), 2);

    tree.x->removeItem(tree.xFile.get());
    EXPECT_EQ(tree.x->getItemCount(), 1);
    EXPECT_FALSE(tree.xFile->getParent());
    // Without a parent the path is built as for a file in the root, so "x/a.b.c" becomes "/a.b.c".
    EXPECT_EQ(tree.xFile->getDiscPathText(), wxS("/a.b.c"));

    // Items that outlive their folder do not point back to it.
    P<CFolder> folder = newObject<CFolder>(wxS("gone"), wxFileName());
    const P<CFile> kept = newObject<CFile>(wxS("k"), wxFileName(), 1);
    folder->addItem(kept);
    folder = nullptr;
    EXPECT_FALSE(kept->getParent());
}

TEST(VolumeModel, CopyingAFolderCopiesEveryItemDeeply) {
    const Tree tree;
    const P<CFolder> copy = newObject<CFolder>();
    copy->copyFrom(*tree.x);
    // Asserted, since the items fetched below are dereferenced.
    ASSERT_EQ(copy->getItemCount(), 2);
    EXPECT_EQ(copy->getName(), wxS("x"));
    const P<CVolumeItem> copiedFile = copy->getItem(0);
    const P<CVolumeItem> copiedY = copy->getItem(1);
    EXPECT_NE(copiedFile.get(), tree.xFile.get());
    EXPECT_NE(copiedY.get(), tree.y.get());
    EXPECT_FALSE(copiedFile->isFolder());
    EXPECT_EQ(dynamic_cast<CFile&>(*copiedFile).getSize(), 7u);
    EXPECT_EQ(copiedFile->getFileName().GetFullPath(), wxS("/src/x/a.b.c"));
    auto& copiedFolder = dynamic_cast<CFolder&>(*copiedY);
    ASSERT_EQ(copiedFolder.getItemCount(), 1);
    EXPECT_NE(copiedFolder.getItem(0).get(), tree.z.get());
    // The nested copy must point to the copied folder, not to the original y.
    EXPECT_EQ(copiedFolder.getItem(0)->getParent().get(), &copiedFolder);

    // Changing the copy leaves the original alone.
    copiedFolder.clear();
    EXPECT_EQ(tree.y->getItemCount(), 1);
}

TEST(VolumeModel, CopyingBetweenKindsRaisesACastError) {
    const Tree tree;
    const P<CFolder> folder = newObject<CFolder>(wxS("keep"), wxFileName(wxS("/keep")));
    EXPECT_THROW(folder->copyFrom(*tree.z), vanto::CCastError);
    // The folder refuses before it changes anything, unlike the file below.
    EXPECT_EQ(folder->getName(), wxS("keep"));

    // A file target has taken name and source by the time it refuses.
    const P<CFile> file = newObject<CFile>(wxS("f"), wxFileName(wxS("/f")), 3);
    EXPECT_THROW(file->copyFrom(*tree.y), vanto::CCastError);
    EXPECT_EQ(file->getName(), wxS("y"));
    EXPECT_EQ(file->getSize(), 3u);
}

TEST(VolumeModel, ClearingAVolumeEmptiesOnlyItsRoot) {
    Tree tree;
    // Values are set first, so that a clear that also reset them would show up.
    tree.volume->setTitle(wxS("HOLIDAY"));
    tree.volume->setUdfVersion(0x102);
    tree.volume->setVideoTsFolder(wxFileName::DirName(wxS("/movies/VIDEO_TS")));
    // Held across the clear, to prove that the same root object stays in place and is merely
    // emptied.
    const P<CFolder> root = tree.volume->getRoot();
    tree.volume->clear();
    EXPECT_EQ(tree.volume->getRoot().get(), root.get());
    EXPECT_EQ(root->getItemCount(), 0);
    EXPECT_FALSE(tree.x->getParent());
    EXPECT_EQ(tree.volume->getTitle(), wxS("HOLIDAY"));
    EXPECT_EQ(tree.volume->getUdfVersion(), 0x102);
    EXPECT_TRUE(tree.volume->getVideoTsFolder().IsOk());
}

}  // namespace
}  // namespace common::anvil::wx
