#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/win32/Win32Error.h"
#include "vanto/win32/WindowsVersion.h"

namespace vanto::win32 {
namespace {

std::string systemText(int errorNumber) {
    return std::strerror(errorNumber);
}

// An object that stands for a file through the URI it names as its delegate.
class CFileHolder : public CObject {
public:
    explicit CFileHolder(const char* uri) : m_uri(newObject<CURI>(String(uri))) {}

    bool queryCast(const std::type_info& type, IBase*& delegate,
                   const CDelegateNode*& delegates) const override {
        if (type == typeid(IURI)) {
            delegate = m_uri.get();
            return true;
        }
        return CObject::queryCast(type, delegate, delegates);
    }

private:
    P<IURI> m_uri;
};

TEST(Win32Error, ErrnoValuesBecomeTheCodesCallersTestOn) {
    const struct {
        int errorNumber;
        std::uint32_t code;
    } cases[] = {
        {0, kErrorSuccess},
        {ENOENT, kErrorFileNotFound},
        {ENOTDIR, kErrorPathNotFound},
        {EACCES, kErrorAccessDenied},
        {EPERM, kErrorAccessDenied},
        {EEXIST, kErrorAlreadyExists},
        {EPIPE, kErrorBrokenPipe},
        {ENOSPC, kErrorDiskFull},
        {ECANCELED, kErrorOperationAborted},
        {ENOEXEC, kErrorBadExeFormat},
        {EAGAIN, kErrnoCodeBase + EAGAIN},  // no code of its own
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win32ErrorOfErrno(c.errorNumber), c.code) << systemText(c.errorNumber);
    }
    errno = EACCES;
    EXPECT_EQ(lastWin32Error(), kErrorAccessDenied);
}

TEST(Win32Error, CodesGiveTheErrnoValueThatDescribesThem) {
    const struct {
        std::uint32_t code;
        int errorNumber;
    } cases[] = {
        {kErrorFileNotFound, ENOENT},
        {kErrorPathNotFound, ENOENT},
        {kErrorAccessDenied, EACCES},
        {kErrorFileExists, EEXIST},
        {kErrorAlreadyExists, EEXIST},
        {kErrorBrokenPipe, EPIPE},
        {kErrorOperationAborted, ECANCELED},
        {kErrnoCodeBase + EAGAIN, EAGAIN},
        {kErrorMoreData, 0},
        {kErrorPipeConnected, 0},
        {kErrorRequestAborted, 0},
        {4242, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errnoOfWin32Error(c.code), c.errorNumber) << "code " << c.code;
    }
}

TEST(Win32Error, TextsComeFromTheSystemOrFromTheLayerForCodesWithoutErrno) {
    EXPECT_EQ(win32ErrorText(kErrorAccessDenied).toStdString(), systemText(EACCES));
    EXPECT_EQ(win32ErrorText(kErrorPathNotFound).toStdString(), systemText(ENOENT));
    EXPECT_EQ(win32ErrorText(kErrnoCodeBase + EAGAIN).toStdString(), systemText(EAGAIN));
    EXPECT_EQ(win32ErrorText(kErrorMoreData).toStdString(), "More data is available.");
    EXPECT_EQ(win32ErrorText(kErrorPipeConnected).toStdString(),
              "A client is already connected to the pipe.");
    EXPECT_EQ(win32ErrorText(kErrorRequestAborted).toStdString(), "The request was aborted.");
    // Codes nobody can describe.
    EXPECT_TRUE(win32ErrorText(4242).isEmpty());
    EXPECT_TRUE(win32ErrorText(kErrnoCodeBase + 9999).isEmpty());
}

TEST(Win32Error, OtherCodesRaiseAnErrorWithTheSystemTextInTheDescription) {
    const std::string denied = systemText(EACCES);
    const struct {
        std::uint32_t code;
        String description;
        std::string message;
    } cases[] = {
        {kErrorAccessDenied, String("Cannot open: %ERRORDESC%"), "Cannot open: " + denied},
        {kErrorAccessDenied, String(null), denied},
        {kErrorAccessDenied, String(""), ""},  // only the null text selects the system text
        {kErrorBrokenPipe, String("%ERRORDESC% / %ERRORDESC%"),
         systemText(EPIPE) + " / " + systemText(EPIPE)},
        {kErrorRequestAborted, String(null), "The request was aborted."},
        {4242, String("Odd: '%ERRORDESC%'"), "Odd: ''"},
    };
    for (const auto& c : cases) {
        try {
            throwWin32Error(c.code, c.description);
            ADD_FAILURE() << "no error for code " << c.code;
        } catch (const CError& error) {
            EXPECT_EQ(error.getMessage().toStdString(), c.message) << "code " << c.code;
            EXPECT_EQ(error.getTitle().toStdString(), "Error");
        }
    }
}

TEST(Win32Error, NotFoundCodesRaiseTheFileNotFoundErrorOfTheObjectsFile) {
    const std::string missing = systemText(ENOENT);
    const P<IURI> uri = newObject<CURI>(String("file:///home/a/b%20c.txt"));
    const P<CFileHolder> holder = newObject<CFileHolder>("file:///srv/data.bin");
    const P<CObject> plain = newObject<CObject>();
    const struct {
        std::uint32_t code;
        String description;
        const IBase* object;
        std::string message;
    } cases[] = {
        {kErrorPathNotFound, String(null), uri.get(), "The file '/home/a/b c.txt' was not found."},
        {kErrorFileNotFound, String("Cannot open: %ERRORDESC%"), uri.get(),
         "The file '/home/a/b c.txt' was not found. Cannot open: " + missing},
        {kErrorFileNotFound, String(""), holder.get(), "The file '/srv/data.bin' was not found."},
        {kErrorFileNotFound, String("Cannot open: %ERRORDESC%"), plain.get(),
         "Cannot open: " + missing},
        {kErrorPathNotFound, String(null), nullptr, "The file was not found."},
        {kErrorPathNotFound, String(""), plain.get(), "The file was not found."},
    };
    for (const auto& c : cases) {
        try {
            throwWin32Error(c.code, c.description, c.object);
            ADD_FAILURE() << "no error for code " << c.code;
        } catch (const CFileNotFoundError& error) {
            EXPECT_EQ(error.getMessage().toStdString(), c.message);
            EXPECT_EQ(error.getTitle().toStdString(), "FileNotFoundError");
        }
    }
}

TEST(Win32Error, ErrnoErrorsRaiseThroughTheirCode) {
    try {
        throwErrnoError(EPIPE, String("Write failed: %ERRORDESC%"));
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Write failed: " + systemText(EPIPE));
    }
}

TEST(WindowsVersion, TestsCompareWithThePairOfThePlatform) {
    constexpr WindowsVersion vista7{true, 6, 1};
    constexpr WindowsVersion xp{true, 5, 1};
    constexpr WindowsVersion win8{true, 6, 2};
    constexpr WindowsVersion win10{true, 10, 0};
    constexpr WindowsVersion me{false, 4, 90};
    EXPECT_TRUE(isWindowsVersionAtLeast(vista7, 6, 0, -1, -1));
    EXPECT_FALSE(isWindowsVersionAtLeast(xp, 6, 0, -1, -1));
    EXPECT_TRUE(isWindowsVersionAtLeast(xp, 5, 0, -1, -1));
    EXPECT_TRUE(isWindowsVersionAtLeast(win10, 6, 3, -1, -1));
    EXPECT_FALSE(isWindowsVersionAtLeast(me, 6, 0, -1, -1));  // -1 in the other pair
    EXPECT_TRUE(isWindowsVersionAtLeast(me, 6, 0, 4, 10));
    EXPECT_FALSE(isWindowsVersionAtLeast(me, 6, 0, 4, 91));
    EXPECT_TRUE(isWindowsNTVersion(win8, 6, 1));
    EXPECT_FALSE(isWindowsNTVersion(win10, 6, 1));  // the major version must be equal
    EXPECT_FALSE(isWindowsNTVersion(vista7, 6, 2));
    EXPECT_FALSE(isWindowsNTVersion(me, 4, 0));
    EXPECT_FALSE(isWindowsNTVersion(win10, -1, 0));
    // This layer answers as the newest NT version.
    EXPECT_TRUE(isWindowsVersionAtLeast(6, 0, -1, -1));
    EXPECT_TRUE(isWindowsNTVersion(10, 0));
}

TEST(AnsiChar, EveryByteOfTheCodePageHasItsCharacter) {
    const struct {
        unsigned char byte;
        char16_t character;
    } cases[] = {
        {0x00, 0x0000}, {0x41, u'A'},   {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x8A, 0x0160}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE4, 0x00E4}, {0xFF, 0x00FF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ansiCharToWide(c.byte), c.character) << "byte " << int(c.byte);
    }
}

}  // namespace
}  // namespace vanto::win32
