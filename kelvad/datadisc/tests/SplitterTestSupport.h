#pragma once
// The splitters' test bed: a host with small capacities of the test's choosing, a settings map,
// a counted wait window, the run report as a list and temporary files in a folder of the
// test; a part project that reports the bytes of the files in its target volume; and the
// tree of an engine volume as a sorted list of paths and sizes.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/datadisc/DataDiscSplitterHost.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "vorx/FileSystem.h"
#include "vorx/Project.h"

namespace splittertest {

namespace stdfs = std::filesystem;

// Accepts the types of a list only.
class CTypeListFilter : public IDiscTypeFilter {
public:
    explicit CTypeListFilter(std::vector<std::int32_t> types) : m_types(std::move(types)) {}
    bool RequiresEmptyDisc() const override { return false; }
    bool IsDiscTypeAccepted(std::int32_t type) const override {
        return std::find(m_types.begin(), m_types.end(), type) != m_types.end();
    }
    bool IsDiscAccepted(std::int32_t type, std::int64_t, std::int32_t) const override {
        return IsDiscTypeAccepted(type);
    }
    bool IsDiscCategoryAccepted(std::int32_t) const override { return true; }

private:
    std::vector<std::int32_t> m_types;
};

class CTestSplitterHost : public IDataDiscSplitterHost {
public:
    // Capacity of a disc type by its hint (0: the maximum); types not listed cannot be written.
    std::map<std::pair<std::int32_t, std::int64_t>, std::int64_t> capacities;
    const IDiscTypeFilter* filter = nullptr;
    std::map<std::u16string, std::int32_t> settings;
    std::vector<std::pair<std::u16string, std::int32_t>> writes;
    std::vector<std::u16string> waitTexts;
    std::vector<std::u16string> errors;
    int pumps = 0;
    stdfs::path tempFolder;
    std::map<std::u16string, std::u16string> tempFiles;

    // Every CD type (1, 2) and DVD type (4..8, 10) with the given capacities.
    void SetCdDvd(std::int64_t cd, std::int64_t dvd) {
        for (const std::int32_t type : {1, 2}) {
            capacities[{type, 0}] = cd;
        }
        for (const std::int32_t type : {4, 5, 6, 7, 8, 10}) {
            capacities[{type, 0}] = dvd;
        }
    }

    std::int64_t GetMaximumDiscCapacity(std::int32_t type, std::int64_t hint) const override {
        const auto found = capacities.find({type, hint});
        if (found != capacities.end()) {
            return found->second;
        }
        const auto maximum = capacities.find({type, 0});
        return maximum == capacities.end() ? 0 : maximum->second;
    }
    const IDiscTypeFilter* GetDiscTypeFilter() const override { return filter; }
    std::int32_t GetProjectProfileInt(const std::u16string& section, const std::u16string& name,
                                      std::int32_t defaultValue) const override {
        const auto found = settings.find(section + u"\\" + name);
        return found == settings.end() ? defaultValue : found->second;
    }
    void WriteProjectProfileInt(const std::u16string& section, const std::u16string& name,
                                std::int32_t value) override {
        settings[section + u"\\" + name] = value;
        writes.emplace_back(section + u"\\" + name, value);
    }
    std::unique_ptr<CPleaseWait> ShowWaitWindow(const std::u16string& text) override {
        waitTexts.push_back(text);
        return nullptr;
    }
    void ReportError(const std::u16string& text) override { errors.push_back(text); }
    void PumpMessages() override { ++pumps; }
    std::u16string NewTemporaryFile(const std::u16string& key) override {
        auto& path = tempFiles[key];
        if (path.empty()) {
            path = (tempFolder / (std::to_string(++m_numbers) + ".kvttmp")).u16string();
        }
        return path;
    }
    void DeleteTemporaryFile(const std::u16string& key) override {
        const auto found = tempFiles.find(key);
        if (found != tempFiles.end()) {
            std::error_code ignored;
            stdfs::remove(stdfs::path(found->second), ignored);
            tempFiles.erase(found);
        }
    }
    // Temporary files that exist on disk.
    std::size_t ExistingTempFiles() const {
        std::size_t count = 0;
        for (const auto& [key, path] : tempFiles) {
            count += stdfs::exists(stdfs::path(path)) ? 1 : 0;
        }
        return count;
    }

private:
    int m_numbers = 0;
};

// Each file of the tree as "<path>" -> size, folders as "<path>/" -> 0.
inline void collectTree(vorx::IDirectory* folder, const std::u16string& prefix,
                        std::map<std::u16string, std::uint64_t>& out) {
    for (const auto& child : datadisc::childrenOf(folder, vorx::kEnumAll)) {
        const std::u16string path = prefix + datadisc::nodeName(child.get());
        if (const auto sub = datadisc::asDirectory(child.get())) {
            out[path + u"/"] = 0;
            collectTree(sub.get(), path + u"/", out);
        } else {
            out[path] = child->GetSize();
        }
    }
}

inline std::map<std::u16string, std::uint64_t> treeOf(vorx::IVolume* volume) {
    std::map<std::u16string, std::uint64_t> tree;
    const auto root = vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    collectTree(root.get(), u"", tree);
    return tree;
}

inline std::u16string labelOf(vorx::IVolume* volume) {
    const auto label = vorx::Ref<vorx::IString>::adopt(volume->GetLabel());
    return label && label->GetWideText() ? std::u16string(label->GetWideText()) : u"";
}

// A part project whose estimate is exactly the bytes of the files in its target volume.
class CBytesAddedCreator final
    : public vorx::CInterface_Impl<vorx::IDiscImageCreator, vorx::kIdDiscImageCreator> {
public:
    explicit CBytesAddedCreator(vorx::IVolume* target)
        : m_target(vorx::Ref<vorx::IVolume>::share(target)) {}
    bool IsCompatible(vorx::IInterface*) override { return true; }
    bool SetProject(vorx::IInterface*) override { return true; }
    vorx::IInterface* GetProject() override { return nullptr; }
    std::int64_t GetEstimatedSize() override {
        std::int64_t bytes = 0;
        for (const auto& [path, size] : treeOf(m_target.get())) {
            bytes += static_cast<std::int64_t>(size);
        }
        return bytes;
    }
    std::int64_t GetSizeSectors() override { return (GetEstimatedSize() + 2047) / 2048; }
    std::int64_t ConvertBlocksToBytes(std::int64_t blocks) override { return blocks * 2048; }
    bool CanWriteOnto(vorx::IInterface*) override { return true; }
    vorx::IMediumRequirements* GetRequirements() override { return nullptr; }
    vorx::ISessionedDiscImage* CreateDiscImage(const vorx::DiscImageTarget&) override {
        return nullptr;
    }

private:
    vorx::Ref<vorx::IVolume> m_target;
};

}  // namespace splittertest
