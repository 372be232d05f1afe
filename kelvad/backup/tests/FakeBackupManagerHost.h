/*
 * Stands in for the application behind IBackupManagerHost. A test fills the public fields before
 * it runs the code, the overrides hand those values back, and the counters and writingToFolder
 * show afterwards what was called. Nothing is locked, so calls that record something must not
 * overlap.
 */
#pragma once
// A backup manager host of the tests: a profile of set integers, a recorded folder switch, a
// set current drive path and disc capacity, no engine unless given, an own meta store in a
// test folder and texts by their English defaults.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/backup/BackupManagerHost.h"
#include "kelvad/backup/BackupMetaInfoStore.h"
#include "vorx/Manager.h"

class CFakeBackupManagerHost final : public IBackupManagerHost {
public:
    std::map<std::u16string, std::int32_t> profile;  // "section/key"
    std::vector<bool> writingToFolder;
    std::u16string currentDrivePath;
    std::int32_t currentDiscType = 0;
    std::int64_t discCapacity = -1;
    std::int64_t maximumFileSize = -1;
    vorx::Ref<vorx::IMessageSink> statusDevice;
    std::u16string workingFolder;
    int engineWriterPreparations = 0;
    int dataProjects = 0;
    // Owned by this host; GetBackupMetaInfoStore lends it as a plain pointer, null until a test
    // sets it and dangling once the host is gone.
    std::unique_ptr<CBackupMetaInfoStore> store;
    // Not owned: the test keeps the report alive for as long as the host may be asked for it.
    CSessionReport* sessionReport = nullptr;
    std::u16string suiteTemporary;

    std::int32_t GetProfileInt(const std::u16string& section, const std::u16string& key,
                               std::int32_t defaultValue) override {
        const auto found = profile.find(section + u"/" + key);
        // A missing entry yields the caller's default, so a test sets only the integers that
        // should differ.
        return found == profile.end() ? defaultValue : found->second;
    }
    void SetWritingToFolder(bool toFolder) override { writingToFolder.push_back(toFolder); }
    std::u16string GetCurrentDrivePath() override { return currentDrivePath; }
    std::int32_t GetCurrentDiscType() override { return currentDiscType; }
    std::int64_t GetMaximumDiscCapacity(std::int32_t) override { return discCapacity; }
    std::int64_t GetMaximumFileSize(const std::u16string&) override { return maximumFileSize; }
    vorx::Ref<vorx::IManager> GetEngineManager() override { return {}; }
    vorx::Ref<vorx::IMessageSink> GetStatusDevice() override { return statusDevice; }
    std::u16string GetEngineWorkingFolder() override { return workingFolder; }
    void PrepareEngineWriter() override { ++engineWriterPreparations; }
    vorx::Ref<vorx::IProject> CreateDataProject() override {
        // Counted even though the caller gets an empty reference, so a test can tell that a
        // project was requested.
        ++dataProjects;
        return {};
    }
    vorx::Ref<vorx::IInterface> CreateDiscImageCreator(vorx::IProject&) override { return {}; }
    void SetVolumeName(vorx::IProject&, const std::u16string&) override {}
    CBackupMetaInfoStore* GetBackupMetaInfoStore() override { return store.get(); }
    CSessionReport* GetSessionReport() override { return sessionReport; }
    std::u16string GetSuiteTemporaryFolder() override { return suiteTemporary; }
    std::u16string FormatByteSize(std::int64_t bytes) override {
        const std::string text = std::to_string(bytes) + " B";
        // Widening char by char works because digits, sign and unit are ASCII; 1536 gives "1536
        // B", without scaling.
        return std::u16string(text.begin(), text.end());
    }
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
};
