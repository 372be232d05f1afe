/*
 * Checks a loader that decodes picture previews on a worker thread and reports them to a listener
 * on the GUI thread. A test requests a location from a file system; the worker decodes it, and the
 * result reaches the recording listener only while the test handles events, which is what settle
 * does. Subclasses of the loader hook into the decoding step to note what is decoded or to hold
 * the worker there. Python with Pillow writes the pictures and serves as the reference decoder,
 * and tests that depend on it are skipped without it.
 */
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/components/wx/PreviewLoaderThread.h"
#include "vanto/core/URI.h"
#include "vanto/data/FilePreviewObject.h"
#include "vanto/data/tests/PythonRunner.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/JPGLoader.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/FileSystem.h"

namespace common::components::wx {
namespace {

namespace fs = std::filesystem;
namespace gt = vanto::gui::win32::testing;
using vanto::IURI;
using vanto::P;
using vanto::String;
using vanto::testing::runPythonWith;
using vanto::testing::systemPython;
using vanto::testing::TemporaryFolder;

P<IURI> uriOf(const fs::path& path) {
    return vanto::uriOfNativePath(String::fromUTF8(path.string().c_str()));
}

// The outcome of the parsing isn't checked here: one of the callers passes an empty text on
// purpose.
P<IURI> uriOfText(const char* text) {
    P<IURI> uri;
    vanto::newURIFromString(uri, String(text));
    return uri;
}

void registerJpegLoader() {
    // The image manager is shared by all tests of the process. The static makes the lambda run
    // once, so each test can call this, alone or in any order, without adding a second loader.
    static const bool registered = [] {
        vanto::gui::getImageManager()->addImageLoader(
            vanto::newObject<vanto::gui::format::jpg::CJPGLoader>().get());
        return true;
    }();
    (void)registered;
}

// What the listener heard: one entry per call, the picture or an invalid image for null.
class CRecordingListener : public IPreviewLoaderThreadListener {
public:
    void onPreviewLoaded(wxBitmap* bitmap) override {
        // Once false it stays false, so a single call from another thread shows at the end of the
        // test.
        onGuiThread = onGuiThread && wxThread::IsMain();
        // Converted during the call, so the record doesn't depend on how long the loader keeps the
        // bitmap.
        previews.push_back(bitmap != nullptr ? bitmap->ConvertToImage() : wxImage());
    }
    P<vanto::IInStream> createPreviewStream(vanto::IFileObject*) override {
        // Counts the question and offers no stream, so the pictures in these tests come from the
        // file system alone.
        ++streamRequests;
        return nullptr;
    }

    // Has no lock: the test reads it on the GUI thread, where the calls are expected too.
    std::vector<wxImage> previews;
    int streamRequests = 0;
    bool onGuiThread = true;
};

// A loader that also notes the location of every stream it decodes.
class CNotingLoader : public CPreviewLoaderThread {
public:
    using CPreviewLoaderThread::CPreviewLoaderThread;

    // Filled during decoding and not locked, so read it only after settle has seen the loader
    // idle.
    std::vector<std::string> locations;

protected:
    // Notes the location before passing the stream on, so failed decodings are listed too, and a
    // missing stream appears as "null". The base call does the real work; without it the listener
    // would hear nothing.
    void deliverPreview(vanto::IInStream* stream) override {
        const P<IURI> uri = stream != nullptr ? stream->getURI() : nullptr;
        locations.push_back(uri ? uri->toString().toStdString() : std::string("null"));
        CPreviewLoaderThread::deliverPreview(stream);
    }
};

// A loader whose worker waits before decoding until the test opens its gate, so a test can
// act while a load is surely running.
class CGatedLoader : public CPreviewLoaderThread {
public:
    using CPreviewLoaderThread::CPreviewLoaderThread;

    // Written by the worker and polled by the test, hence atomic.
    std::atomic<bool> decoding{false};

    // Sets the flag under the lock, so the worker can't miss the notification between testing the
    // flag and going to sleep. The gate stays open afterwards. Open it before waiting for the
    // loader to become idle, or the worker would still be held.
    void open() {
        const std::lock_guard<std::mutex> guard(m_gateLock);
        m_open = true;
        m_gate.notify_all();
    }

protected:
    void deliverPreview(vanto::IInStream* stream) override {
        // Set before the wait, so once the test sees it the worker is surely inside the load and
        // not merely about to start.
        decoding = true;
        {
            std::unique_lock<std::mutex> guard(m_gateLock);
            // The condition covers both a wake-up without cause and a gate opened before the
            // worker got here. The lock is released before the decoding starts.
            m_gate.wait(guard, [this] { return m_open; });
        }
        CPreviewLoaderThread::deliverPreview(stream);
    }

private:
    std::mutex m_gateLock;
    std::condition_variable m_gate;
    bool m_open = false;
};

// Waits until the loader has delivered count previews and is idle, then a little longer so
// that a further delivery would show.
void settle(CPreviewLoaderThread& loader, const CRecordingListener& listener, std::size_t count) {
    // The count is the total since the listener was created, not the number of new previews, so a
    // second request waits for 2. It is a lower bound: callers check the exact number afterwards.
    bool done = false;
    // Each round has the time limit of waitFor, and repeating it gives slow machines up to ten of
    // them.
    for (int round = 0; round < 10 && !done; ++round) {
        done = gt::waitFor([&] { return listener.previews.size() >= count && loader.isIdle(); });
    }
    EXPECT_TRUE(done);
    // Sleeps without handling events, then handles them in one go: a surplus delivery would now
    // raise the listener's count.
    wxMilliSleep(250);
    gt::yieldToEvents();
}

// Writes pictures with Pillow, each "path width height": colour gradients, as JPEG or PNG by
// the file's extension.
void writePictures(const std::vector<std::tuple<fs::path, int, int>>& pictures) {
    // Flattens the list into three arguments per picture, which the script takes in steps of
    // three. All pictures are written by one Python process.
    std::vector<std::string> args;
    for (const auto& [path, width, height] : pictures) {
        args.push_back(path.string());
        args.push_back(std::to_string(width));
        args.push_back(std::to_string(height));
    }
    // Red grows from 0 to 255 from left to right and green from top to bottom; max(..., 1) avoids
    // a division by zero for pictures one pixel wide or high.
    const auto run = runPythonWith(systemPython(), R"PY(
import sys
from PIL import Image
a = sys.argv[1:]
for i in range(0, len(a), 3):
    w, h = int(a[i + 1]), int(a[i + 2])
    im = Image.new('RGB', (w, h))
    im.putdata([(x * 255 // max(w - 1, 1), y * 255 // max(h - 1, 1), 128) for y in range(h) for x in range(w)])
    im.save(a[i], quality=90)
)PY",
                                   args);
    // ASSERT leaves only this helper. The test that called it runs on and will fail later for want
    // of the file.
    ASSERT_EQ(run.exitCode, 0) << run.output;
}

void writePicture(const fs::path& path, int width, int height) {
    writePictures({{path, width, height}});
}

bool havePillow() {
    return runPythonWith(systemPython(), "import PIL.Image", {}).exitCode == 0;
}

TEST(PreviewLoaderThreadTest, ExtensionsAndSizes) {
    registerJpegLoader();
    CRecordingListener listener;
    const P<CPreviewLoaderThread> small = vanto::newObject<CPreviewLoaderThread>(&listener, 20);
    const P<CPreviewLoaderThread> loader = vanto::newObject<CPreviewLoaderThread>(&listener, 64);
    // A requested size of 20 is raised to 50, while 64 is kept.
    EXPECT_EQ(small->getThumbnailSize(), 50);
    EXPECT_EQ(loader->getThumbnailSize(), 64);
    // Extensions are accepted with or without the dot and in any case; both calls mean the same
    // one.
    loader->addExtension(String("raw"));
    loader->addExtension(String(".RAW"));
    struct Case {
        const char* uri;
        bool previewable;
    };
    // The JPEG extensions are known without having been added here. A name without extension is
    // refused, and so is a location ending in a slash, even if the folder's name ends in .jpg.
    const Case cases[] = {
        {"file:///photos/a.JPG", true},   {"file:///photos/a.jpeg", true},
        {"file:///photos/a.raw", true},   {"file:///photos/a.txt", false},
        {"file:///photos/README", false}, {"file:///photos/album.jpg/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loader->canPreview(uriOfText(c.uri).get()), c.previewable) << c.uri;
    }
    EXPECT_FALSE(loader->canPreview(nullptr));
    EXPECT_TRUE(loader->isSupportedExtension(String("Raw")));
}

TEST(PreviewLoaderThreadTest, QuickRequestsLoadOnlyTheNewest) {
    if (!havePillow()) {
        GTEST_SKIP() << "python3-pil is missing";
    }
    registerJpegLoader();
    TemporaryFolder folder;
    std::vector<std::tuple<fs::path, int, int>> pictures;
    for (int i = 0; i < 20; ++i) {
        // The width tells the pictures apart: number i is 20 + i wide. All are smaller than the
        // size of 64 and should arrive unscaled.
        pictures.emplace_back(folder.path() / ("picture" + std::to_string(i) + ".jpg"), 20 + i, 10);
    }
    writePictures(pictures);
    const P<vanto::win32::CFileSystem> files = vanto::newObject<vanto::win32::CFileSystem>();
    CRecordingListener listener;
    const P<CNotingLoader> loader = vanto::newObject<CNotingLoader>(&listener, 64);
    for (int i = 0; i < 20; ++i) {
        const P<IURI> uri = uriOf(folder.path() / ("picture" + std::to_string(i) + ".jpg"));
        loader->requestPreview(uri.get(), files.get(), false);
        // The requests follow one another at about 10 ms. The test relies on the loader not
        // starting to decode within such a gap. Events are handled in between, so an early
        // delivery would be recorded.
        wxMilliSleep(10);
        gt::yieldToEvents();
    }
    settle(*loader, listener, 1);
    // One decoding for twenty requests: the older ones must be dropped before they are read, not
    // just kept from the listener.
    ASSERT_EQ(loader->locations.size(), 1u);
    EXPECT_NE(loader->locations[0].find("picture19.jpg"), std::string::npos);
    ASSERT_EQ(listener.previews.size(), 1u);
    // 20 + 19 = 39, the newest picture.
    EXPECT_EQ(listener.previews[0].GetWidth(), 39);
    EXPECT_EQ(listener.previews[0].GetHeight(), 10);
    EXPECT_TRUE(listener.onGuiThread);

    // Folders and empty locations change nothing, not even the pending request.
    const P<IURI> kept = uriOf(folder.path() / "picture3.jpg");
    loader->requestPreview(kept.get(), files.get(), false);
    loader->requestPreview(uriOfText("file:///tmp/").get(), files.get(), false);
    loader->requestPreview(uriOfText("").get(), files.get(), false);
    settle(*loader, listener, 2);
    ASSERT_EQ(listener.previews.size(), 2u);
    // 20 + 3 = 23: picture3 was still loaded although two more requests came after it.
    EXPECT_EQ(listener.previews[1].GetWidth(), 23);
    // Cancelling with nothing left to load is allowed, and the wait after it has to return.
    loader->cancel();
    loader->waitUntilIdle();
}

TEST(PreviewLoaderThreadTest, LargeFilesAndFailuresGiveNoPreview) {
    if (!havePillow()) {
        GTEST_SKIP() << "python3-pil is missing";
    }
    registerJpegLoader();
    TemporaryFolder folder;
    // JPEG decoders stop at the end-of-image marker: the padding only makes the file large.
    const fs::path below = folder.path() / "below.jpg";
    const fs::path limit = folder.path() / "limit.jpg";
    writePicture(below, 30, 20);
    // Copied before the resizing, so both files hold the same picture and differ only in their
    // length.
    fs::copy_file(below, limit);
    // The limit itself is excluded: a file one byte shorter is loaded, one of exactly kMaxFileSize
    // is not.
    fs::resize_file(below, CPreviewLoaderThread::kMaxFileSize - 1);
    fs::resize_file(limit, CPreviewLoaderThread::kMaxFileSize);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is requested.
    std::ofstream(folder.path() / "broken.jpg") << "not a picture";

    const P<vanto::win32::CFileSystem> files = vanto::newObject<vanto::win32::CFileSystem>();
    CRecordingListener listener;
    const P<CPreviewLoaderThread> loader = vanto::newObject<CPreviewLoaderThread>(&listener, 64);
    const char* const names[] = {"below.jpg", "limit.jpg", "broken.jpg", "missing.jpg"};
    // Each request is settled before the next, because a newer one would replace it. The expected
    // total therefore grows by one each time.
    for (std::size_t i = 0; i < 4; ++i) {
        loader->requestPreview(uriOf(folder.path() / names[i]).get(), files.get(), false);
        settle(*loader, listener, i + 1);
    }
    // Failures are reported as well: too large, undecodable and missing each give one call with
    // null, recorded as an invalid image.
    ASSERT_EQ(listener.previews.size(), 4u);
    EXPECT_EQ(listener.previews[0].GetWidth(), 30);
    EXPECT_FALSE(listener.previews[1].IsOk()) << "a file of 10 MiB is not read";
    EXPECT_FALSE(listener.previews[2].IsOk());
    EXPECT_FALSE(listener.previews[3].IsOk());
    // A missing file has no file object, so nobody is asked for a stream.
    EXPECT_EQ(listener.streamRequests, 0);
}

TEST(PreviewLoaderThreadTest, CancelledLoadsTellNothing) {
    if (!havePillow()) {
        GTEST_SKIP() << "python3-pil is missing";
    }
    registerJpegLoader();
    TemporaryFolder folder;
    writePicture(folder.path() / "a.jpg", 16, 16);
    const P<vanto::win32::CFileSystem> files = vanto::newObject<vanto::win32::CFileSystem>();
    CRecordingListener listener;
    const P<CPreviewLoaderThread> loader = vanto::newObject<CPreviewLoaderThread>(&listener, 64);
    loader->requestPreview(uriOf(folder.path() / "a.jpg").get(), files.get(), false);
    // No events are handled between the request and the cancelling, so nothing can have been
    // delivered yet.
    loader->cancel();
    // Leaves time for a load that had started in spite of the cancelling, whose delivery would
    // show when the events are handled.
    wxMilliSleep(300);
    gt::yieldToEvents();
    EXPECT_TRUE(listener.previews.empty());

    // Cancelled after the load has run but before the GUI thread took its picture: the worker
    // is held while decoding, so the wait for it cannot also hand the picture over.
    const P<CGatedLoader> gated = vanto::newObject<CGatedLoader>(&listener, 64);
    gated->requestPreview(uriOf(folder.path() / "a.jpg").get(), files.get(), false);
    // From here the worker is known to be held at the gate, with the load begun and not finished.
    EXPECT_TRUE(gt::waitFor([&] { return gated->decoding.load(); }));
    gated->open();
    gated->waitUntilIdle();
    // The picture is decoded by now but not yet handed over; cancel has to drop it.
    gated->cancel();
    wxMilliSleep(100);
    gt::yieldToEvents();
    // Both loaders share the listener, so this covers the first one a second time.
    EXPECT_TRUE(listener.previews.empty());
}

// A file object of the local file system that also offers a thumbnail: the file at the
// thumbnail location, of the given MIME type.
class CThumbnailFileObject : public vanto::CObject, public vanto::IFilePreviewObject {
public:
    CThumbnailFileObject(P<vanto::IFileObject> file, P<IURI> thumbnail, String mimeType)
        : m_file(std::move(file)), m_thumbnail(std::move(thumbnail)), m_mimeType(mimeType) {}

    // Records the size the loader asked for, so the test can compare it with the loader's own
    // thumbnail size.
    P<vanto::IThumbnail> getThumbnail(std::int32_t size) override {
        requestedSize = size;
        // An empty text stands for a thumbnail without a type and gives a default-constructed one.
        return vanto::newObject<vanto::CThumbnail>(
            m_thumbnail.get(), vanto::CSize{size, size},
            m_mimeType.isEmpty() ? vanto::CMimeType() : vanto::CMimeType(m_mimeType));
    }
    // Type, name, size and location come from the real file, so the loader treats this object like
    // the file itself. The remaining methods return fixed values.
    std::int32_t getType() override { return m_file->getType(); }
    bool isFile() override { return m_file->isFile(); }
    bool isFolder() override { return m_file->isFolder(); }
    bool mightContainFolders() override { return false; }
    bool mightContainNonVirtualItems() override { return false; }
    String getName() override { return m_file->getName(); }
    std::int64_t getSize() override { return m_file->getSize(); }
    std::int64_t getAccessTimeMicros() override { return 0; }
    std::int64_t getModifiedTimeMicros() override { return 0; }
    std::int64_t getCreatedTimeMicros() override { return 0; }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return 0; }
    void setAttributes(std::uint32_t) override {}
    P<IURI> getUri() override { return m_file->getUri(); }
    P<IURI> getIconUri(bool) override { return nullptr; }
    String getTypeName() override { return String(); }

    std::int32_t requestedSize = 0;

private:
    P<vanto::IFileObject> m_file;
    P<IURI> m_thumbnail;
    String m_mimeType;
};

class CThumbnailFileSystem : public vanto::win32::CFileSystem {
public:
    // Wraps what the real file system returns. The qualified call is needed, as a plain one would
    // call this override again. A missing file stays null and gets no thumbnail.
    P<vanto::IFileObject> createFileObject(const IURI& uri) override {
        P<vanto::IFileObject> file = vanto::win32::CFileSystem::createFileObject(uri);
        if (!file) {
            return nullptr;
        }
        // Keeps the newest object so the test can read the requested size from it. The thumbnail
        // and type are taken at this moment, so changing the fields affects the next request only.
        lastObject = vanto::newObject<CThumbnailFileObject>(file, thumbnail, mimeType);
        return lastObject;
    }

    P<IURI> thumbnail;
    String mimeType;
    P<CThumbnailFileObject> lastObject;
};

// Pillow's decoding of the thumbnail: "width height" and then r g b of each sampled pixel.
constexpr const char* kSamples = R"PY(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
print(im.size[0], im.size[1])
for a in sys.argv[2:]:
    x, y = [int(v) for v in a.split(',')]
    print(*im.getpixel((x, y)))
)PY";

TEST(PreviewLoaderThreadTest, ThumbnailOfTheFileObjectMatchesPillow) {
    if (!havePillow()) {
        GTEST_SKIP() << "python3-pil is missing";
    }
    registerJpegLoader();
    TemporaryFolder folder;
    const fs::path photo = folder.path() / "photo.jpg";
    const fs::path thumbnail = folder.path() / "thumb.jpg";
    // Four times the thumbnail in each direction: shrunk to fit 160x160 it becomes 160x120.
    writePicture(photo, 640, 480);
    const auto made = runPythonWith(systemPython(), R"PY(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
im.thumbnail((160, 160))
im.save(sys.argv[2], quality=90)
)PY",
                                    {photo.string(), thumbnail.string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;

    const P<CThumbnailFileSystem> files = vanto::newObject<CThumbnailFileSystem>();
    files->thumbnail = uriOf(thumbnail);
    files->mimeType = String("image/jpeg");
    CRecordingListener listener;
    // The loader's size equals the thumbnail's width, so the thumbnail needs no scaling and can be
    // compared pixel by pixel.
    const P<CNotingLoader> loader = vanto::newObject<CNotingLoader>(&listener, 160);
    loader->requestPreview(uriOf(photo).get(), files.get(), false);
    settle(*loader, listener, 1);
    ASSERT_EQ(listener.previews.size(), 1u);
    ASSERT_EQ(loader->locations.size(), 1u);
    EXPECT_EQ(files->lastObject->requestedSize, 160);
    const std::string expectedLocation = uriOf(thumbnail)->toString().toStdString();
    // Shows that the thumbnail was decoded and not the photo, with its MIME type appended as a
    // query.
    EXPECT_EQ(loader->locations[0], expectedLocation + "?mimetype=image/jpeg");

    const wxImage& preview = listener.previews[0];
    std::vector<std::string> points;
    // Samples 8 rows, 0 to 119, and 7 columns, 0 to 138: 56 points that include the last row.
    for (int y = 0; y < 120; y += 17) {
        for (int x = 0; x < 160; x += 23) {
            points.push_back(std::to_string(x) + "," + std::to_string(y));
        }
    }
    // Builds the arguments in place: the file first, then the points in the order in which the
    // colours are read back.
    const auto reference = runPythonWith(systemPython(), kSamples, [&] {
        std::vector<std::string> args = {thumbnail.string()};
        args.insert(args.end(), points.begin(), points.end());
        return args;
    }());
    ASSERT_EQ(reference.exitCode, 0) << reference.output;
    std::istringstream lines(reference.output);
    int width = 0;
    int height = 0;
    // The size is printed first, followed by three numbers per point. The reads below must keep to
    // this order.
    lines >> width >> height;
    EXPECT_EQ(preview.GetWidth(), width);
    EXPECT_EQ(preview.GetHeight(), height);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    for (const std::string& point : points) {
        // stoi stops at the comma, so "23,17" gives 23 here, and the part after the comma gives
        // 17.
        const int x = std::stoi(point);
        const int y = std::stoi(point.substr(point.find(',') + 1));
        int r = 0;
        int g = 0;
        int b = 0;
        lines >> r >> g >> b;
        // JPEG decoders may round differently, so each channel may be off by up to 3.
        EXPECT_NEAR(preview.GetRed(x, y), r, 3) << point;
        EXPECT_NEAR(preview.GetGreen(x, y), g, 3) << point;
        EXPECT_NEAR(preview.GetBlue(x, y), b, 3) << point;
    }

    // A thumbnail without MIME type keeps its location; one with a query gets the type added.
    files->mimeType = String();
    loader->requestPreview(uriOf(photo).get(), files.get(), false);
    settle(*loader, listener, 2);
    files->mimeType = String("image/jpeg");
    // The location already has a question mark, so the type has to be joined with an ampersand.
    files->thumbnail = uriOfText((expectedLocation + "?id=3").c_str());
    loader->requestPreview(uriOf(photo).get(), files.get(), false);
    settle(*loader, listener, 3);
    // Only the locations are checked for these two requests; settle would count a null preview as
    // well.
    ASSERT_EQ(loader->locations.size(), 3u);
    EXPECT_EQ(loader->locations[1], expectedLocation);
    EXPECT_EQ(loader->locations[2], expectedLocation + "?id=3&mimetype=image/jpeg");
}

}  // namespace
}  // namespace common::components::wx
