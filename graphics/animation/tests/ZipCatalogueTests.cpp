/*
 * Tests a zip catalogue: its list of entries, the picture type it derives from a file name, and
 * the reading of entries as bitmaps within a size limit. Archives come from fixture files or are
 * built in memory, and both go through catalogueOf. pictureOf then finds an entry by name, opens
 * it and reads it, in that order.
 */
#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <memory>

#include "graphics/ZipCatalogue.h"
#include "graphics/animation/tests/TestSupport.h"
#include "wxjng/JngImageHandler.h"

namespace {

using graphics::CZipCatalogue;
using namespace graphics::animation::testing;

// Takes over the stream: a wxZipInputStream built from a pointer deletes its parent, so the
// argument must come from new.
vanto::P<CZipCatalogue> catalogueOf(wxInputStream* file) {
    return vanto::newObject<CZipCatalogue>(std::make_unique<wxZipInputStream>(file));
}

vanto::P<CZipCatalogue> catalogueOf(const char* fixtureName) {
    return catalogueOf(new wxFFileInputStream(fixture(fixtureName).GetFullPath()));
}

// Opens the entry of that name and reads its picture; null when there is none.
std::unique_ptr<wxBitmap> pictureOf(CZipCatalogue& catalogue, const wxString& name,
                                    const wxSize& limit) {
    for (std::size_t i = 0; i < catalogue.getEntryCount(); ++i) {
        if (catalogue.getEntry(i)->GetName(wxPATH_UNIX) == name) {
            EXPECT_TRUE(catalogue.openEntry(i));
            return catalogue.readImage(name, limit);
        }
    }
    // Null is also the result for an entry that yields no picture, so a missing entry is reported
    // as a failure to keep the two apart.
    ADD_FAILURE() << "no entry " << name;
    return nullptr;
}

TEST(ZipCatalogue, ListsTheEntriesInArchiveOrder) {
    vanto::P<CZipCatalogue> catalogue = catalogueOf("frames.zip");
    EXPECT_TRUE(catalogue->isOk());
    // Stops the test on a wrong count, since the lines below dereference entries 0, 1 and 9.
    ASSERT_EQ(catalogue->getEntryCount(), 10u);
    EXPECT_EQ(catalogue->getEntry(0)->GetName(wxPATH_UNIX), "animation.xml");
    EXPECT_EQ(catalogue->getEntry(1)->GetName(wxPATH_UNIX), "f10.png");
    EXPECT_EQ(catalogue->getEntry(9)->GetName(wxPATH_UNIX), "f5.jpg");
    // With ten entries, index 10 is one past the end and gives null here and false from openEntry.
    EXPECT_EQ(catalogue->getEntry(10), nullptr);
    EXPECT_FALSE(catalogue->openEntry(10));

    vanto::P<CZipCatalogue> damaged = catalogueOf("notazip.zip");
    EXPECT_FALSE(damaged->isOk());
    EXPECT_EQ(damaged->getEntryCount(), 0u);
}

TEST(ZipCatalogue, PictureKindsFollowTheExtension) {
    struct Case {
        const char* name;
        int type;
    };
    // The last extension decides, in upper or lower case: g.png.txt is no picture, and a bare png
    // has no extension at all.
    const Case cases[] = {
        {"a.bmp", wxBITMAP_TYPE_BMP},      {"b.PNG", wxBITMAP_TYPE_PNG},
        {"c.JPG", wxBITMAP_TYPE_JPEG},     {"dir/d.Jng", wxjng::kJngBitmapType},
        {"e.jpeg", wxBITMAP_TYPE_INVALID}, {"f.gif", wxBITMAP_TYPE_INVALID},
        {"png", wxBITMAP_TYPE_INVALID},    {"g.png.txt", wxBITMAP_TYPE_INVALID},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CZipCatalogue::imageTypeForName(c.name), c.type) << c.name;
    }
}

TEST(ZipCatalogue, ReadsPicturesFittedIntoTheLimit) {
    vanto::P<CZipCatalogue> catalogue = catalogueOf("kinds.zip");
    struct Case {
        const char* name;
        wxSize limit;
        wxSize size;  // (0, 0): no picture
        wxColour colour;
    };
    // A limit of -1 leaves the size alone. Otherwise the picture is scaled with its proportions
    // kept: 30 by 10 within 15 by 15 shrinks by 15/30 to 15 by 5.
    const Case cases[] = {
        {"pictures/a.bmp", {-1, -1}, {30, 10}, {10, 200, 30}},
        {"pictures/a.bmp", {15, 15}, {15, 5}, {10, 200, 30}},
        {"pictures/b.PNG", {15, 15}, {5, 15}, {200, 10, 30}},
        {"pictures/c.JPG", {32, 32}, {32, 32}, {20, 30, 220}},
        {"pictures/d.gif", {-1, -1}, {0, 0}, {}},
        {"pictures/e.png", {-1, -1}, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<wxBitmap> picture = pictureOf(*catalogue, c.name, c.limit);
        if (c.size == wxSize(0, 0)) {
            EXPECT_EQ(picture, nullptr);
            continue;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetSize(), c.size);
        // Samples the centre, (7, 2) for a 15 by 5 picture; the tolerance of 6 leaves room for
        // JPEG loss.
        EXPECT_PRED3(near, pixelOf(*picture, c.size.x / 2, c.size.y / 2), c.colour, 6);
    }
}

// JNG pictures (with their alpha) are read through the JNG image handler.
TEST(ZipCatalogue, ReadsJngPictures) {
    // SaveFile looks up a handler by bitmap type, so the registration has to come first.
    wxjng::registerJngImageHandler();
    wxImage image(12, 8);
    image.SetRGB(wxRect(0, 0, 12, 8), 250, 120, 0);
    image.InitAlpha();
    image.SetAlpha(0, 0, 0);
    wxMemoryOutputStream jng;
    ASSERT_TRUE(image.SaveFile(jng, static_cast<wxBitmapType>(wxjng::kJngBitmapType)));
    wxMemoryOutputStream archive;
    {
        wxZipOutputStream zip(archive);
        zip.PutNextEntry("picture.jng");
        wxMemoryInputStream data(jng);
        zip.Write(data);
        // Close writes the zip's central directory, so the archive is complete only after it.
        ASSERT_TRUE(zip.Close());
    }
    vanto::P<CZipCatalogue> catalogue = catalogueOf(new wxMemoryInputStream(archive));
    const std::unique_ptr<wxBitmap> picture = pictureOf(*catalogue, "picture.jng", {-1, -1});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetSize(), wxSize(12, 8));
    const wxImage read = picture->ConvertToImage();
    ASSERT_TRUE(read.HasAlpha());
    // The JNG saver may keep the alpha plane lossy.
    EXPECT_LT(read.GetAlpha(0, 0), 40);
    EXPECT_GT(read.GetAlpha(6, 4), 230);
    EXPECT_PRED3(near, pixelOf(*picture, 6, 4), wxColour(250, 120, 0), 6);
}

}  // namespace
