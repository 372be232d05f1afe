/*
 * Makes a small ISO image holding a wide PNG, opaque on the left and transparent on the right, and
 * a text file named as a JPEG, then has the preview loader read both out of the image. The
 * listener serves the loader from two sides: it opens the streams and it records what is posted,
 * so the test can wait on its list. The PNG takes the whole path from request to posted bitmap,
 * while the false JPEG and the empty entry go straight to the decoding step.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "isobrowser/DataDiscFileObjectCursor.h"
#include "isobrowser/Discs.h"
#include "isobrowser/FreeImagePreviewLoaderThread.h"
#include "isobrowser/Project.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

// Previews of pictures inside a disc image: scaled into the preview size with their alpha, and
// nothing for a picture's name over other content.

namespace {

namespace stdfs = std::filesystem;
namespace guitest = vanto::gui::win32::testing;
using isobrowser::freeImagePreview::CFreeImagePreviewLoaderThread;

class CImageListener final : public common::components::wx::IPreviewLoaderThreadListener {
public:
    explicit CImageListener(pelk2::utils::CPELK& engine) : m_engine(engine) {}
    void onPreviewLoaded(wxBitmap* bitmap) override {
        // A null bitmap is stored as an invalid wxImage, so the list grows by one with each call
        // and its size counts the calls.
        previews.push_back(bitmap ? bitmap->ConvertToImage() : wxImage());
    }
    vanto::P<vanto::IInStream> createPreviewStream(vanto::IFileObject* object) override {
        // An object that is not an entry of the engine's file system gives a null stream instead
        // of being opened.
        auto* entry = vanto::interfaceCast<pelk2::utils::IFileObject>(object);
        return entry ? m_engine.createInStream(entry) : nullptr;
    }
    std::vector<wxImage> previews;

private:
    pelk2::utils::CPELK& m_engine;
};

// The decoding step called directly, so that what it posts can be waited for.
class CDirectLoader final : public CFreeImagePreviewLoaderThread {
public:
    using CFreeImagePreviewLoaderThread::CFreeImagePreviewLoaderThread;
    void decode(vanto::IInStream* stream) { deliverPreview(stream); }
};

TEST(FreeImagePreview, PicturesInAnImageArePreviewedWithTheirAlpha) {
    const stdfs::path folder =
        stdfs::temp_directory_path() / ("tw-preview-" + std::to_string(::getpid()));
    stdfs::remove_all(folder);
    stdfs::create_directories(folder / "source");
    wxImage picture(600, 300);
    // SetAlpha without arguments creates the alpha channel, which the per-pixel call in the loop
    // needs.
    picture.SetAlpha();
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 600; ++x) {
            picture.SetRGB(x, y, 200, 40, 10);
            // The edge lies between columns 299 (alpha 255) and 300 (alpha 0).
            picture.SetAlpha(x, y, x < 300 ? 255 : 0);
        }
    }
    ASSERT_TRUE(picture.SaveFile((folder / "source/wide.png").string(), wxBITMAP_TYPE_PNG));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // image is made.
    std::ofstream(folder / "source/fake.jpg") << "no picture at all";
    const stdfs::path image = folder / "pictures.iso";
    // The Joliet names (-J) keep the lower case and the full length by which the entries are
    // addressed below.
    if (std::system(("genisoimage -quiet -J -o '" + image.string() + "' '" +
                     (folder / "source").string() + "' >/dev/null 2>&1")
                        .c_str()) != 0) {
        GTEST_SKIP() << "genisoimage is missing";
    }
    auto engine = vanto::newObject<pelk2::utils::CPELK>();
    PELK_HANDLE handle = PELK_CreateEx(PELK_API_VERSION, 0);
    engine->setHandle(handle);
    // The test gives up its own reference here; the engine goes on working with the handle.
    PELK_Release(handle);
    const auto project = engine->createDiscImageProject();
    project->setSourceDiscImageFile(
        vanto::globalObject<vanto::IPathes>()->pathToUri(vanto::String::fromUTF8(image.c_str())));
    const auto disc = project->getVirtualDisc();
    const auto files = engine->createFileSystem(
        vanto::P<pelk2::utils::IDataDisc>(vanto::interfaceCast<pelk2::utils::IDataDisc>(disc)));

    CImageListener listener(*engine);
    {
        // The block lets go of the loaders before the folder is removed, and the listener declared
        // outside it outlives them.
        const auto loader = vanto::newObject<CFreeImagePreviewLoaderThread>(
            &listener, CFreeImagePreviewLoaderThread::kPreviewSize);
        const auto wide = vanto::newObject<vanto::CURI>(vanto::String(u"pelkdatadisc:/wide.png"));
        const auto fake = vanto::newObject<vanto::CURI>(vanto::String(u"pelkdatadisc:/fake.jpg"));
        EXPECT_TRUE(loader->canPreview(wide.get()));
        loader->requestPreview(wide.get(), files.get(), false);
        // The bitmap must have arrived and the loader must be at rest, so that the count checked
        // next is final.
        ASSERT_TRUE(
            guitest::waitFor([&] { return !listener.previews.empty() && loader->isIdle(); }));
        ASSERT_EQ(listener.previews.size(), 1u);
        const wxImage& shown = listener.previews[0];
        ASSERT_TRUE(shown.IsOk());
        // 600 by 300 becomes 300 by 150: both sides are halved and the ratio stays 2:1.
        EXPECT_EQ(shown.GetWidth(), 300);
        EXPECT_EQ(shown.GetHeight(), 150);
        ASSERT_TRUE(shown.HasAlpha());
        // Columns 10 and 290 lie far from the edge, now at column 150, where scaling mixes both
        // halves. The tolerance of 2 allows for rounding.
        EXPECT_NEAR(shown.GetAlpha(10, 75), 255, 2);
        EXPECT_NEAR(shown.GetAlpha(290, 75), 0, 2);
        EXPECT_NEAR(shown.GetRed(10, 75), 200, 2);

        // Content that is no picture posts nothing; an empty entry clears the preview.
        const auto direct =
            vanto::newObject<CDirectLoader>(&listener, CFreeImagePreviewLoaderThread::kPreviewSize);
        const auto entry = vanto::P<pelk2::utils::IFileObject>(
            vanto::interfaceCast<pelk2::utils::IFileObject>(files->createFileObject(*fake)));
        ASSERT_TRUE(entry);
        // The temporary stream lives only until this statement ends, so just the posted result may
        // come later, not the reading.
        direct->decode(engine->createInStream(entry).get());
        // A call that must not come cannot be waited for; handling the pending events gives a
        // wrongly posted one its chance to show.
        guitest::yieldToEvents();
        EXPECT_EQ(listener.previews.size(), 1u) << "no call for content that is no picture";
        direct->decode(nullptr);
        ASSERT_TRUE(guitest::waitFor([&] { return listener.previews.size() == 2; }));
        EXPECT_FALSE(listener.previews[1].IsOk());
        // Cancel comes before the wait, so that no request is left when the loader is let go.
        loader->cancel();
        loader->waitUntilIdle();
    }
    std::error_code ignored;
    stdfs::remove_all(folder, ignored);
}

}  // namespace
