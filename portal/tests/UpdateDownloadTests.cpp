/*
 * Runs the update download manager against a local HTTPS service and checks its answers, the
 * copies on disk and the service's request log. Each test creates the CUpdateService first,
 * because its constructor writes the host and package key settings that the downloads depend on.
 * The tests then change a served file, a copy or a setting and look at what the next call does.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "portal/PortalSettings.h"
#include "portal/UpdateDownloadManager.h"
#include "portal/tests/support/UpdateTestService.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"

namespace {

using portal_test::CUpdateService;
using portal_test::readFile;

// Dereferences the URI without a null check, so a test has to establish that the download
// succeeded before it asks for the path.
std::filesystem::path pathOf(const vanto::P<vanto::IURI>& uri) {
    return vanto::nativePathOfURI(*uri, false).toStdString();
}

TEST(UpdateDownload, FetchesOnceIntoAPrivateFolderAndAgainWhenTheCopyIsGone) {
    CUpdateService service;
    service.put("portal.zip", "package bytes");
    const auto downloads = vanto::newObject<portal::CUpdateDownloadManager>();
    const vanto::P<vanto::IURI> first = downloads->download(u"TWS18", u"portal.zip");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(readFile(pathOf(first)), "package bytes");
    const std::string name = pathOf(first).filename().string();
    // rfind limited to position 0 can match only at the very start, so 0 means the name begins
    // with the prefix. The 10 taken off the end below is the length of "portal.zip".
    EXPECT_EQ(name.rfind("zubdl_", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 10), "portal.zip");
    struct stat folder {};
    ASSERT_EQ(::stat(pathOf(first).parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // The log is read after both calls, so its single entry shows that the second one was answered
    // from the copy on disk.
    const vanto::P<vanto::IURI> again = downloads->download(u"TWS18", u"portal.zip");
    EXPECT_EQ(again->toString(), first->toString());
    EXPECT_EQ(service.log(), R"([{"filename": "portal.zip", "productnumber": "TWS18"}])");

    std::filesystem::remove(pathOf(first));
    const vanto::P<vanto::IURI> fresh = downloads->download(u"", u"portal.zip");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->toString(), first->toString());
    EXPECT_EQ(service.log(), R"([{"filename": "portal.zip", "productnumber": "TWS18"}, )"
                             R"({"filename": "portal.zip", "productnumber": ""}])");
}

TEST(UpdateDownload, AFailedDownloadAnswersNothingAndLeavesNoFile) {
    CUpdateService service;
    const auto downloads = vanto::newObject<portal::CUpdateDownloadManager>();
    // Nothing has been put into the service yet, so this request fails. The same manager must
    // still succeed once the file is served.
    EXPECT_EQ(downloads->download(u"TWS18", u"portal.zip"), nullptr);
    service.put("portal.zip", "package bytes");
    const vanto::P<vanto::IURI> copy = downloads->download(u"TWS18", u"portal.zip");
    ASSERT_NE(copy, nullptr);
    // Only the good copy lies in the folder: the 404's file went.
    int files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(pathOf(copy).parent_path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);

    // Without a host nothing is sent.
    portal::writePortalSetting(portal::kSettingUpdateHost, u"");
    // portal.zip is still served at this point, so the null answer comes from the cleared host and
    // not from a missing file.
    EXPECT_EQ(vanto::newObject<portal::CUpdateDownloadManager>()->download(u"", u"portal.zip"),
              nullptr);
}

TEST(UpdateDownload, OnlyACopyWhoseSignatureVerifiesIsHandedOut) {
    CUpdateService service;
    const auto downloads = vanto::newObject<portal::CUpdateDownloadManager>();
    const std::string package = "the genuine package";

    struct Step {
        const char* what;
        std::function<void()> arrange;
        bool handedOut;
    };
    // The steps build on each other, as service, settings and manager carry over. The last step
    // only restores the key and relies on the package and signature that "no key set" put in
    // place, so the order matters.
    const std::vector<Step> steps{
        {"no signature served", [&] { service.put("portal.zip", package); }, false},
        {"a signature of other bytes",
         [&] {
             // The signature is made with the right key but over other bytes, so only the
             // comparison with the package can refuse it.
             service.put("other", "other bytes");
             service.sign("other", "portal.zip.sig");
         },
         false},
        {"a tampered package",
         [&] {
             service.putSigned("portal.zip", package);
             service.put("portal.zip", package + " and more");
         },
         false},
        {"no key set",
         [&] {
             service.putSigned("portal.zip", package);
             portal::writePortalSetting(portal::kSettingPackageKey, u"");
         },
         false},
        {"a key of another kind",
         [&] {
             portal::writePortalSetting(portal::kSettingPackageKey, u"-----BEGIN PUBLIC KEY-----");
         },
         false},
        {"the signed package",
         [&] {
             portal::writePortalSetting(portal::kSettingPackageKey,
                                        vanto::String::fromUTF8Bytes(service.publicKey()));
         },
         true},
    };
    for (const Step& step : steps) {
        step.arrange();
        const vanto::P<vanto::IURI> copy = downloads->downloadVerified(u"TWS18", u"portal.zip");
        EXPECT_EQ(copy != nullptr, step.handedOut) << step.what;
        if (copy) {
            EXPECT_EQ(readFile(pathOf(copy)), package);
        }
    }
}

TEST(UpdateDownload, ASwappedCopyIsRefusedAndFetchedAgain) {
    CUpdateService service;
    service.putSigned("portal.zip", "the genuine package");
    const auto downloads = vanto::newObject<portal::CUpdateDownloadManager>();
    const vanto::P<vanto::IURI> copy = downloads->downloadVerified(u"TWS18", u"portal.zip");
    ASSERT_NE(copy, nullptr);
    const std::string before = service.log();
    // The temporary stream closes at the end of the statement, so the swapped bytes are on disk
    // before the next call.
    std::ofstream(pathOf(copy), std::ios::binary) << "a swapped package";

    const vanto::P<vanto::IURI> again = downloads->downloadVerified(u"TWS18", u"portal.zip");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(readFile(pathOf(again)), "the genuine package");
    EXPECT_FALSE(std::filesystem::exists(pathOf(copy)));
    EXPECT_GT(service.log().size(), before.size());

    // When the service has no good copy either, nothing is handed out and nothing stays.
    std::ofstream(pathOf(again), std::ios::binary) << "swapped again";
    // Takes away the package but leaves its signature file served.
    service.remove("portal.zip");
    EXPECT_EQ(downloads->downloadVerified(u"TWS18", u"portal.zip"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(pathOf(again)));
}

}  // namespace
