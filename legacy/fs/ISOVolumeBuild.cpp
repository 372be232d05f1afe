// The build of a new volume: system area, descriptor set, directory trees, path tables and
// file data placed in the sector layout and joined into one image stream.

#include <algorithm>
#include <deque>

#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/ISODirectory.h"
#include "legacy/fs/ISODirectoryHierarchy.h"
#include "legacy/fs/ISONode.h"
#include "legacy/fs/ISOVolume.h"
#include "legacy/fs/ISOVolumeUdf.h"
#include "legacy/fs/XAReadStream.h"

namespace {

constexpr int32_t kProgressKind = 4;
constexpr int32_t kTagData = 0;
constexpr int32_t kTagDescriptor = 1;
constexpr int32_t kTagKeepFree = 2;
constexpr uint64_t kSystemAreaBytes = 32768;

CISOFile* fileObject(vorx::IInterface* node) {
    void* out = nullptr;
    if (!node || !node->QueryInterface(-1, &out)) {
        return nullptr;
    }
    auto* file = static_cast<CISOFile*>(static_cast<CISONode*>(out));
    file->CISONode::Release();
    return file;
}

}  // namespace

vorx::IReadStream* CISOVolume::WrapXA(vorx::IReadStream* stream, int32_t attributes) {
    if (!isXA() || !stream) {
        return stream;
    }
    auto* wrapped = new CXAReadStream(stream, attributes, 0);
    stream->Release();
    return wrapped;
}

void CISOVolume::ReportProgress() {
    if (feedback_) {
        feedback_->Progress(kProgressKind, static_cast<int32_t>(std::min(progress_, 100.0)));
    }
}

bool CISOVolume::IsCancelled() { return feedback_ && feedback_->IsCancelled(kProgressKind); }

bool CISOVolume::Build(int32_t options) {
    if (built_ || buildStarted_ || image_) {
        return true;
    }
    built_ = buildStarted_ = true;
    if (!BuildSteps(options)) {
        Reset();
        return false;
    }
    return true;
}

bool CISOVolume::MakeHierarchies() {
    hierarchies_.clear();
    CISOFilesystem* fs = fileSystem_.get();
    vorx::Ref<vorx::INameConverterFactory> iso;
    if (flags_ & kIsoLevel1) {
        iso = vorx::Ref<vorx::INameConverterFactory>::adopt(fs->CreateLevel1Factory());
    } else if (flags_ & kIsoLevel2) {
        iso = vorx::Ref<vorx::INameConverterFactory>::adopt(fs->CreateLevel2Factory());
    } else if (flags_ & kIsoRomeo) {
        iso = vorx::Ref<vorx::INameConverterFactory>::adopt(fs->CreateRomeoFactory());
    } else if ((flags_ & kUdfBits) && IsBootable()) {
        // A bootable UDF volume still needs an ISO tree for its boot record: one that only
        // tells where the files are.
        if (!MakeReadmeRoot()) {
            return false;
        }
        iso = vorx::Ref<vorx::INameConverterFactory>::adopt(fs->CreateLevel1Factory());
    } else if (!(flags_ & kUdfBits)) {
        return false;
    }
    if (iso) {
        hierarchies_.push_back(std::make_unique<CISODirectoryHierachy>(
            engine_.get(), fs, this, 0, iso.get(), primary_.data(), 0));
    }
    if (flags_ & kJoliet) {
        auto joliet = vorx::Ref<vorx::INameConverterFactory>::adopt(
            (flags_ & kJolietRestricted) ? fs->CreateJolietRestrictedFactory()
                                         : fs->CreateJolietFactory());
        if (!joliet_) {
            joliet_ = std::make_unique<Sector>();
        }
        hierarchies_.push_back(std::make_unique<CISOJolietDirectoryHierachy>(
            engine_.get(), fs, this, 1, joliet.get(), joliet_->data(), 0));
    }
    return true;
}

void CISOVolume::CollectDirectories() {
    directories_.clear();
    std::deque<vorx::Ref<vorx::IDirectory>> queue{root_};
    while (!queue.empty()) {
        vorx::Ref<vorx::IDirectory> directory = queue.front();
        queue.pop_front();
        directories_.push_back(directory);
        auto children =
            vorx::Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumDirectories));
        while (children && children->HasMore()) {
            auto child = vorx::Ref<vorx::IDirectory>::adopt(
                static_cast<vorx::IDirectory*>(children->Next(vorx::kIdDirectory)));
            if (child) {
                queue.push_back(child);
            }
        }
    }
}

bool CISOVolume::WriteDescriptorSet(int64_t& sector) {
    int64_t bootSector = -1;
    for (size_t i = 0; i < hierarchies_.size(); ++i) {
        if (IsBootable() && i == 1) {
            bootSector = sector++;
        }
        if (!hierarchies_[i]->WriteVolumeDescriptor(sector)) {
            return false;
        }
        ++sector;
    }
    if (IsBootable() && bootSector < 0) {
        bootSector = sector++;
    }
    if (IsBootable()) {
        auto record = vorx::Ref<vorx::IReadStream>::adopt(WrapXA(
            engine_->CreateMemoryStream(bootRecord_->data(), kSectorSize, nullptr), 0x10C));
        if (PlaceOrReport(record.get(), bootSector, kTagDescriptor) < 0) {
            return false;
        }
    }
    if (flags_ & kIsoTreeBits) {
        auto terminator = vorx::Ref<vorx::IReadStream>::adopt(
            WrapXA(engine_->CreateMemoryStream(terminator_.data(), kSectorSize, nullptr), 0x104));
        if (PlaceOrReport(terminator.get(), sector, kTagDescriptor) < 0) {
            return false;
        }
        ++sector;
    }
    if (flags_ & kUdfBits) {
        RefreshUdfRecognitionArea();
        auto area = vorx::Ref<vorx::IReadStream>::adopt(
            engine_->CreateMemoryStream(udfRecognition_.data(), kUdfRecognitionSize, nullptr));
        if (PlaceOrReport(area.get(), sector, kTagDescriptor) >= 0) {
            sector += 4;
        } else {
            auto shorter = vorx::Ref<vorx::IReadStream>::adopt(engine_->CreateMemoryStream(
                udfRecognition_.data(), 3 * kSectorSize, nullptr));
            if (PlaceOrReport(shorter.get(), sector, kTagDescriptor) < 0) {
                return false;
            }
            sector += 3;
        }
    }
    return true;
}

bool CISOVolume::PlaceSystemAreaAndDescriptors() {
    auto zeros = vorx::Ref<vorx::IReadStream>::adopt(
        WrapXA(engine_->CreatePaddingStream(kSystemAreaBytes, nullptr), 0x108));
    if (!layout_->PlaceAt(zeros.get(), startSector_, kTagKeepFree)) {
        return false;
    }
    int64_t sector = startSector_ + 16;
    return WriteDescriptorSet(sector);
}

bool CISOVolume::PlaceFixedFiles() {
    for (const FixedFile& f : fixedFiles_) {
        CISOFile* file = fileObject(f.file.get());
        if (!file) {
            return false;
        }
        auto data = vorx::Ref<vorx::IReadStream>::adopt(file->GetDataStream());
        if (PlaceOrReport(data.get(), f.sector, kTagData) < 0) {
            return false;
        }
    }
    return true;
}

bool CISOVolume::PlaceAllFiles(int32_t options) {
    const bool ignorePreset = (options & 1) != 0;
    for (const auto& directory : directories_) {
        auto files = vorx::Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumFiles));
        while (files && files->HasMore()) {
            auto node = vorx::Ref<vorx::INode>::adopt(
                static_cast<vorx::INode*>(files->Next(vorx::kIdNode)));
            CISOFile* file = fileObject(node.get());
            if (!file) {
                continue;
            }
            auto data = vorx::Ref<vorx::IReadStream>::adopt(file->GetDataStream());
            int64_t sector = -1;
            if (file->IsPlaced() && file->GetSector() >= 0 && !ignorePreset) {
                sector = PlaceOrReport(data.get(), file->GetSector(), kTagData);
            } else {
                sector = PlaceData(data.get());
                if (sector >= 0) {
                    file->SetSector(sector, false);
                }
            }
            if (sector < 0) {
                return false;
            }
            for (const auto& h : hierarchies_) {
                h->SetNodeLocation(node.get(), sector);
            }
            progress_ += progressPerFile_;
        }
    }
    return true;
}

vorx::IReadStream* CISOVolume::FillXaGap(void* context, uint64_t position, uint64_t size,
                                         int32_t blockSize, vorx::IMessageSink* progress) {
    auto* volume = static_cast<CISOVolume*>(context);
    vorx::IManager* engine = volume->engine_.get();
    const uint64_t b = static_cast<uint64_t>(blockSize);
    std::vector<vorx::Ref<vorx::IReadStream>> pieces;
    if (position % b != 0) {
        const uint64_t n = std::min(size, b - position % b);
        pieces.push_back(vorx::Ref<vorx::IReadStream>::adopt(engine->CreatePaddingStream(n, progress)));
        position += n;
        size -= n;
    }
    if (size > b) {
        const uint64_t k = size / b;
        auto* zeros = engine->CreatePaddingStream(k * CISOVolume::kSectorSize, progress);
        auto* xa = new CXAReadStream(zeros, 0x108, 0);
        zeros->Release();
        pieces.push_back(vorx::Ref<vorx::IReadStream>::adopt(xa));
        position += k * b;
        size -= k * b;
    }
    if (size > 0) {
        pieces.push_back(vorx::Ref<vorx::IReadStream>::adopt(engine->CreatePaddingStream(size, progress)));
    }
    if (pieces.size() == 1) {
        return pieces[0].detach();
    }
    std::vector<vorx::IReadStream*> raw;
    for (const auto& p : pieces) {
        raw.push_back(p.get());
    }
    return engine->CreateJoinedStream(raw.data(), static_cast<uint32_t>(raw.size()), progress);
}

bool CISOVolume::BuildSteps(int32_t options) {
    progress_ = 0;
    ReportProgress();
    descriptorCopySector_ = descriptorCopyLength_ = udfDescriptorSetSector_ = 0;
    multisession_ = false;
    difSector_ = -1;
    difLength_ = 0;
    if (IsBootable() && !bootImage_) {
        // A boot entry without its image cannot make a bootable disc.
        return false;
    }
    const int32_t blockSize = isXA() ? CXABaseReadStream::kSectorSize : kSectorSize;
    layout_->Init(blockSize, startSector_, CSectorLayout::kOpen);
    for (const ReservedArea& area : reservedAreas_) {
        auto zeros = vorx::Ref<vorx::IReadStream>::adopt(
            engine_->CreatePaddingStream(static_cast<uint64_t>(area.count) * blockSize, nullptr));
        layout_->PlaceAt(zeros.get(), area.sector, kTagKeepFree);
    }
    if (!MakeHierarchies()) {
        return false;
    }
    udfSpace_.reset();
    if (flags_ & kUdfBits) {
        udfSpace_ = vorx::Ref<CUdfSpace>::adopt(new CUdfSpace(blockSize));
    }
    CollectDirectories();
    progress_ = 1;
    ReportProgress();
    if (IsCancelled()) {
        return false;
    }
    for (const auto& h : hierarchies_) {
        h->CreateRecordTables();
    }
    progress_ += 1;
    ReportProgress();
    if (IsCancelled() || !PlaceSystemAreaAndDescriptors()) {
        return false;
    }
    progress_ += 1;
    ReportProgress();
    if (IsCancelled() || !PlaceFixedFiles()) {
        return false;
    }
    int64_t files = 0;
    for (const auto& d : directories_) {
        auto e = vorx::Ref<vorx::IEnum>::adopt(d->Enumerate(vorx::kEnumFiles));
        files += e ? e->GetCount() : 0;
    }
    progressPerFile_ =
        (94.0 / static_cast<double>(std::max<int64_t>(files, 1))) * (udfSpace_ ? 0.25 : 0.5);
    if (udfSpace_ && !BuildUdfTree()) {
        return false;
    }
    if (IsBootable()) {
        return false;  // boot image placement is not part of this builder yet
    }
    for (const auto& h : hierarchies_) {
        if (!h->Build()) {
            return false;
        }
    }
    progress_ += 1;
    ReportProgress();
    if (IsCancelled() || !PlaceAllFiles(options) ||
        (udfSpace_ && !PlaceUdfStructures()) || IsCancelled()) {
        return false;
    }
    if (!layout_->MakeImage(isXA() ? &FillXaGap : nullptr, this)) {
        return false;
    }
    progress_ += 1;
    ReportProgress();
    volumeSize_ = static_cast<uint64_t>(layout_->GetTotalBytes());
    progress_ += 1;
    ReportProgress();
    for (const auto& h : hierarchies_) {
        h->FillVolumeDescriptor();
    }
    progress_ += 1;
    ReportProgress();
    image_ = vorx::Ref<vorx::IReadStream>::adopt(layout_->GetImage());
    layout_->Clear();
    progress_ = 100;
    ReportProgress();
    return static_cast<bool>(image_);
}
