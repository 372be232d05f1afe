#pragma once
// A volume for the tree tests: counts what its nodes report and names records read from disc,
// with flags the test chooses. The tree tests use it in place of a whole ISO volume so that they
// stay about the tree alone.

#include <string>

#include "legacy/fs/ISORecords.h"
#include "legacy/fs/ISOTreeVolume.h"
#include "vorx/Manager.h"

namespace testing_fs {

class TreeVolume : public CISOTreeVolume {
public:
    TreeVolume(vorx::IManager* engine, int32_t flags) : engine_(engine), flags_(flags) {}
    int32_t AddRef() override { return ++refs; }
    int32_t Release() override { return --refs; }
    vorx::IManager* GetEngine() override {
        engine_->AddRef();
        return engine_;
    }
    int32_t GetFlags() override { return flags_; }
    bool HasJolietTree() override { return false; }
    int64_t GetStartSector() override { return startSector; }
    void AddCountedEntries(int32_t f, int32_t d) override {
        files += f;
        directories += d;
    }
    void AddFileBytes(int64_t bytes) override { fileBytes += bytes; }
    vorx::IString* MakeNodeName(const uint8_t* record, bool, bool) override {
        std::string_view id(reinterpret_cast<const char*>(record) + fs::iso::kRecIdentifier,
                            record[fs::iso::kRecIdLength]);
        std::string name(fs::iso::BaseName(id));
        name += fs::iso::Extension(id);
        return engine_->CreateStringA(name.c_str(), -1);
    }

    int32_t refs = 1;
    int32_t files = 0;
    int32_t directories = 0;
    int64_t fileBytes = 0;
    int64_t startSector = 0;

private:
    vorx::IManager* engine_;
    int32_t flags_;
};

}  // namespace testing_fs
