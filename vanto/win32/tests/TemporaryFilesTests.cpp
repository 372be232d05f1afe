/*
 * Takes one temporary file through its whole life with the shared service: made, found, deleted
 * and then gone.
 */
#include <gtest/gtest.h>

#include "vanto/core/URI.h"
#include "vanto/data/TemporaryFiles.h"

namespace vanto {
namespace {

TEST(TemporaryFiles, TheSystemMakesTestsAndDeletesThem) {
    const P<ITemporaryFiles> files = getTemporaryFiles();
    const P<IURI> made = files->createTempFile(String("tw_tmp_"), String(".part"));
    ASSERT_TRUE(made);
    const std::string text = made->toString().toStdString();
    EXPECT_NE(text.find("tw_tmp_"), std::string::npos);
    EXPECT_TRUE(files->fileExists(*made));
    EXPECT_TRUE(files->deleteFile(*made));
    EXPECT_FALSE(files->fileExists(*made));
    // Deleting a file that is already gone reports false and does not raise an error.
    EXPECT_FALSE(files->deleteFile(*made));
}

}  // namespace
}  // namespace vanto
