/*
 * Checks the message, title and URI that an unsupported-format error reports. With the localizer
 * empty the English texts appear; texts stored under the error's keys take their place. Clearing
 * the localizer around each test matters because the whole process shares it.
 */
#include <gtest/gtest.h>

#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileFormatError.h"

namespace vanto {
namespace {

// The process-wide localizer starts and ends each test empty.
struct FileFormatError : ::testing::Test {
    void SetUp() override { getStringLocalizer()->clear(); }
    void TearDown() override { getStringLocalizer()->clear(); }
};

TEST_F(FileFormatError, NamesTheFileByItsURIText) {
    const P<IURI> uri = newObject<CURI>(String("file:///pictures/a%20b.xyz"));
    try {
        throw CFileFormatNotSupportedError(uri.get());
    } catch (const CFileError& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "The format of file 'file:///pictures/a%20b.xyz' is not supported.");
        EXPECT_EQ(error.getTitle().toStdString(), "FileFormatNotSupportedError");
        ASSERT_TRUE(error.getURI());
        // The error holds a URI object of its own, so the pointers differ while the texts are
        // equal.
        EXPECT_NE(error.getURI().get(), uri.get());
        EXPECT_EQ(error.getURI()->toString().toStdString(), "file:///pictures/a%20b.xyz");
    }
}

TEST_F(FileFormatError, WithoutAURIHasTheGeneralText) {
    const CFileFormatNotSupportedError error;
    EXPECT_EQ(error.getMessage().toStdString(), "The file format is not supported.");
    EXPECT_EQ(error.getTitle().toStdString(), "FileFormatNotSupportedError");
    EXPECT_FALSE(error.getURI());
}

TEST_F(FileFormatError, TextsComeFromTheirKeys) {
    const P<IStringLocalizer> localizer = getStringLocalizer();
    localizer->setText(String("vanto.CFileFormatNotSupportedError.Desc"),
                       String("Unbekanntes Format: %FILE% (%URI%)"));
    localizer->setText(String("vanto.CFileFormatNotSupportedError.Desc.FileUnknown"),
                       String("Unbekanntes Format."));
    const P<IURI> uri = newObject<CURI>(String("http://host/%25URI%25.png"));
    // The URI goes in for %FILE% exactly as written, so its %25 escapes stay, and %URI% is left
    // standing because this message does not fill it in.
    EXPECT_EQ(CFileFormatNotSupportedError(uri.get()).getMessage().toStdString(),
              "Unbekanntes Format: http://host/%25URI%25.png (%URI%)");
    EXPECT_EQ(CFileFormatNotSupportedError().getMessage().toStdString(), "Unbekanntes Format.");
}

}  // namespace
}  // namespace vanto
