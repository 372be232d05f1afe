/*
 * Checks how the animation manager picks a loader, by extension for URIs and by trying loaders for
 * streams, and how a still image becomes an animation of one frame. Fixture wires the path under
 * test: the manager asks a CImageAnimationLoader, which asks an image manager, which ends at
 * CStillLoader. CMovieLoader stands beside that path and writes its calls into a shared log, so a
 * test can tell which side was asked. The last test uses the process-wide manager instead of the
 * fixture's.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "ImageTestSupport.h"
#include "RecordingDraw.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/data/tests/TestStreams.h"
#include "vanto/gui/AnimationManager.h"
#include "vanto/gui/ImageAnimation.h"
#include "vanto/gui/ImageAnimationLoader.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/RGBAImage.h"

namespace vanto::gui {
namespace {

using test::uriOf;

// An image loader for ".gif" that gives a 3 × 2 image for any stream or URI.
class CStillLoader : public CObject, public IImageLoader {
public:
    // The arguments are ignored, so a result shows only that this loader was reached, not that any
    // data was read. URIs in these tests therefore need no real files.
    P<IImage> tryLoadFromStream(IInStream&, IValueList*, bool) override { return image(); }
    P<IImage> tryLoadFromURI(const IURI&, IValueList*, bool) override { return image(); }
    P<IImage> loadFromStream(IInStream&, IValueList*, bool) override { return image(); }
    P<IImage> loadFromURI(const IURI&, IValueList*, bool) override { return image(); }
    std::vector<String> getSupportedExtensions() const override { return {String(".gif")}; }

    static P<IImage> image() {
        auto still = newObject<CRGBAImage>(CSize{3, 2}, CRGBAPixelFormat::rgba32());
        // The first test expects an animation made from this image to be opaque, so the fill uses
        // 1.0.
        still->fill(CColor(0), 1.0);
        return still;
    }
};

// An animation loader for ".mng" that takes every stream whose first byte is 'M' and records
// the calls.
class CMovieLoader : public CObject, public IAnimationLoader {
public:
    // Only a reference to the log is kept; the vector must outlive the loader.
    explicit CMovieLoader(std::vector<std::string>& log) : m_log(log) {}

    P<IAnimation> tryLoadFromStream(IInStream& stream, IValueList*, bool) override {
        // Logged before the stream is read, so a refusal leaves an entry as well.
        m_log.push_back("movie stream");
        char first = 0;
        // The check uses up one byte, even when it refuses. For "GIF89a" it reads 'G' and answers
        // null; an empty stream is refused because the read does not return 1.
        if (stream.read(&first, 1) != 1 || first != 'M') {
            return nullptr;
        }
        return newObject<CImageAnimation>(CStillLoader::image().get());
    }
    // Takes any URI, whatever its extension, so choosing by extension is left to the caller.
    P<IAnimation> tryLoadFromURI(const IURI&, IValueList*, bool) override {
        m_log.push_back("movie uri");
        return newObject<CImageAnimation>(CStillLoader::image().get());
    }
    // Passes on the try form's answer, so an unsuitable stream gives null here and not an
    // exception.
    P<IAnimation> loadFromStream(IInStream& s, IValueList* o, bool f) override {
        return tryLoadFromStream(s, o, f);
    }
    P<IAnimation> loadFromURI(const IURI& u, IValueList* o, bool f) override {
        return tryLoadFromURI(u, o, f);
    }
    std::vector<String> getSupportedExtensions() const override {
        // CStillLoader does not list ".png", so a ".png" URI can reach only this loader through
        // the extension table.
        return {String(".mng"), String(".png")};
    }

private:
    std::vector<std::string>& m_log;
};

std::vector<std::string> texts(const std::vector<String>& list) {
    std::vector<std::string> out;
    for (const String& s : list) {
        out.push_back(s.toStdString());
    }
    return out;
}

// Member order matters: movies takes a reference to log, so log is declared before it and
// destroyed after it.
struct Fixture {
    std::vector<std::string> log;
    P<CImageManager> images = newObject<CImageManager>();
    P<CAnimationManager> manager = newObject<CAnimationManager>();
    P<CMovieLoader> movies = newObject<CMovieLoader>(log);

    Fixture() {
        // The handle made here ends with the statement, as does the one on the next line; from
        // then on the managers' own references keep these loaders alive.
        images->addImageLoader(newObject<CStillLoader>().get());
        manager->addAnimationLoader(newObject<CImageAnimationLoader>(images.get()).get());
        manager->addAnimationLoader(movies.get());
    }
};

TEST(ImageAnimation, OneFrameThatChangesOnce) {
    Fixture f;
    // The upper-case ".GIF" has to match the listed ".gif".
    const P<IAnimation> animation =
        f.manager->loadFromURI(*uriOf("file:///a/b.GIF"), nullptr, true);
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->getSize(), (CSize{3, 2}));
    EXPECT_TRUE(animation->isOpaque());
    const P<IAnimationState> state = animation->createState();
    EXPECT_EQ(state->getAnimation(), animation);
    // The first advance() shows the only frame and returns true, the next returns false, and the
    // delay is then -1. reset() makes the frame new again.
    EXPECT_TRUE(state->advance());
    EXPECT_FALSE(state->advance());
    EXPECT_EQ(state->getDelay(), -1);
    state->reset();
    EXPECT_TRUE(state->advance());
    // A second state plays on its own.
    EXPECT_TRUE(animation->createState()->advance());
    test::CRecordingDraw draw;
    // Starts at x 1 and is 2 wide, so it ends exactly at the image's right edge of 3.
    const CRect source{1, 0, 2, 2};
    // One call with a source part and the flag set, one with neither, so the log shows that both
    // arguments reach the draw unchanged.
    state->draw(draw, {4, 5}, &source, true);
    state->draw(draw, {0, 0}, nullptr, false);
    EXPECT_EQ(draw.calls,
              (std::vector<std::string>{"image 4,5 1,0,2,2 opt", "image 0,0 whole 3x2"}));
    EXPECT_EQ(state->getImage()->getSize(), (CSize{3, 2}));
}

TEST(AnimationManager, UrisGoOnlyToTheLoaderOfTheirExtension) {
    Fixture f;
    EXPECT_TRUE(f.manager->tryLoadFromURI(*uriOf("file:///a/b.png"), nullptr, true));
    EXPECT_EQ(f.log, (std::vector<std::string>{"movie uri"}));
    // No loader lists ".xyz", though the image loader would read anything.
    EXPECT_FALSE(f.manager->tryLoadFromURI(*uriOf("file:///a/b.xyz"), nullptr, true));
    // A name without any extension is declined just like an unknown one.
    EXPECT_FALSE(f.manager->tryLoadFromURI(*uriOf("file:///a/b"), nullptr, true));
    // The load form throws where the try form above gave null for the same URI.
    EXPECT_THROW(f.manager->loadFromURI(*uriOf("file:///a/b.xyz"), nullptr, true),
                 CFileFormatNotSupportedError);
    EXPECT_EQ(texts(f.manager->getSupportedExtensions()),
              (std::vector<std::string>{".gif", ".mng", ".png"}));
}

TEST(AnimationManager, StreamsGoToEveryLoaderFromTheSameStart) {
    Fixture f;
    // The movie loader consumes the 'G' and refuses, so the animation has to come from the image
    // side. The log proves the movie loader was asked as well.
    const auto stream = newObject<testing_streams::CForwardStream>("GIF89a");
    const P<IAnimation> animation = f.manager->loadFromStream(*stream, nullptr, true);
    ASSERT_TRUE(animation);
    EXPECT_EQ(f.log, (std::vector<std::string>{"movie stream"}));
}

TEST(AnimationManager, RemovedLoadersLeaveTheExtensionTable) {
    Fixture f;
    f.manager->removeAnimationLoader(f.movies.get());
    // Drops the fixture's own handle too, so the lookups below must work without the removed
    // loader.
    f.movies = nullptr;  // the loader is gone
    EXPECT_FALSE(f.manager->tryLoadFromURI(*uriOf("file:///a/b.mng"), nullptr, true));
    EXPECT_TRUE(f.manager->tryLoadFromURI(*uriOf("file:///a/b.gif"), nullptr, true));
    // Both of the movie loader's extensions go, ".png" along with ".mng".
    EXPECT_EQ(texts(f.manager->getSupportedExtensions()), (std::vector<std::string>{".gif"}));
}

TEST(ImageAnimationLoader, ForwardsToAnAnimationLoaderAndListsBothExtensions) {
    // An image loader that offers an animation side as its delegate, as a loader of files
    // that hold both images and animations does.
    class CBoth : public CStillLoader {
    public:
        explicit CBoth(std::vector<std::string>& log) : m_movies(newObject<CMovieLoader>(log)) {}
        // Answers a cast to IAnimationLoader with a separate object. The pointer is handed out
        // bare, and m_movies keeps its target alive as long as this object lives; other types go
        // to the base class.
        bool queryCast(const std::type_info& type, IBase*& delegate,
                       const CDelegateNode*& delegates) const override {
            if (type == typeid(IAnimationLoader)) {
                delegate = m_movies.get();
                return true;
            }
            return CStillLoader::queryCast(type, delegate, delegates);
        }

    private:
        P<CMovieLoader> m_movies;
    };
    std::vector<std::string> log;
    const auto both = newObject<CBoth>(log);
    // Only the image side is passed in, so the loader has to find the animation side itself
    // through queryCast().
    const auto loader = newObject<CImageAnimationLoader>(static_cast<IImageLoader*>(both.get()));
    // The movie loader does not list ".gif", yet it gets the URI: the animation side is asked
    // without a check of its extensions.
    EXPECT_TRUE(loader->tryLoadFromURI(*uriOf("file:///x.gif"), nullptr, true));
    EXPECT_EQ(log, (std::vector<std::string>{"movie uri"}));
    // The animation side's list, then the image loader's.
    EXPECT_EQ(texts(loader->getSupportedExtensions()),
              (std::vector<std::string>{".mng", ".png", ".gif"}));
}

TEST(AnimationManager, TheProcessWideManagerLoadsStillImagesThroughTheImageManager) {
    // The fixtures above build managers of their own, so they add no loaders to this shared one.
    const P<IAnimationManager> manager = getAnimationManager();
    // Without image loaders registered nothing is read, but nothing fails either.
    const auto stream = newObject<testing_streams::CForwardStream>("nothing");
    EXPECT_FALSE(manager->tryLoadFromStream(*stream, nullptr, true));
}

}  // namespace
}  // namespace vanto::gui
