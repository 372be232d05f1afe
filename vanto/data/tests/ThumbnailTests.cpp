/*
 * Checks that a thumbnail holds its own copies of the URI and MIME type it was made with, and that
 * it can do without a URI.
 */
#include <gtest/gtest.h>

#include "vanto/core/URI.h"
#include "vanto/data/Thumbnail.h"

namespace vanto {
namespace {

TEST(Thumbnail, KeepsCopiesOfWhatItWasMadeWith) {
    const P<CURI> uri = newObject<CURI>(String("https://photos.example/t/1.jpg"));
    CMimeType mime(String("image/jpeg"));
    const P<IThumbnail> thumbnail = newObject<CThumbnail>(uri.get(), CSize{160, 120}, mime);

    // Changes the caller's object after construction; the thumbnail must still answer image/jpeg.
    mime = CMimeType(String("image/png"));

    ASSERT_TRUE(thumbnail->getUri());
    // Another address with the same text shows a copy, not a shared URI.
    EXPECT_NE(thumbnail->getUri().get(), static_cast<IURI*>(uri.get()));
    EXPECT_EQ(thumbnail->getUri()->toString().toStdString(), "https://photos.example/t/1.jpg");
    EXPECT_EQ(thumbnail->getSize(), (CSize{160, 120}));
    EXPECT_EQ(thumbnail->getMimeType().toString().toStdString(), "image/jpeg");
}

TEST(Thumbnail, MayBeMadeWithoutAURI) {
    const CThumbnail thumbnail(nullptr, CSize{1, 2}, CMimeType());
    EXPECT_FALSE(thumbnail.getUri());
    EXPECT_EQ(thumbnail.getSize(), (CSize{1, 2}));
    EXPECT_TRUE(thumbnail.getMimeType().isEmpty());
}

}  // namespace
}  // namespace vanto
