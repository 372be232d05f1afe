// The build of a new volume: system area, descriptor set, directory trees, path tables and
// file data placed in the sector layout and joined into one image stream.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "kelvad/engine/EngineServices.h"
#include "kelvad/engine/PropertyBag.h"
#include "legacy/fs/BootCatalog.h"
#include "legacy/fs/BootImageChecker.h"
#include "legacy/fs/ISODirectory.h"
#include "legacy/fs/ISODirectoryHierarchy.h"
#include "legacy/fs/ISONode.h"
#include "legacy/fs/ISOVolume.h"
#include "legacy/fs/ISOVolumeUdf.h"
#include "legacy/fs/SessionDescription.h"
#include "legacy/fs/SharedBufferStream.h"
#include "legacy/fs/XAReadStream.h"

namespace {

constexpr int32_t kProgressKind = 4;
constexpr int32_t kTagData = 0;
constexpr int32_t kTagDescriptor = 1;
constexpr int32_t kTagKeepFree = 2;
constexpr uint64_t kSystemAreaBytes = 32768;
constexpr int32_t kMsgAddingBootImage = 79;
constexpr int32_t kPlainMessage = 59;
constexpr int32_t kUnknownError = -1;
constexpr int32_t kMessageKind = 32;
constexpr int32_t kWarningLevel = 1;
constexpr size_t kBootCatalogField = 71;

// The first free span of count sectors that placing after minimum would take, or -1.
int64_t findAfter(const CSectorLayout& layout, int64_t count, int64_t minimum) {
    for (int32_t i = 0; i < layout.GetFreeRangeCount(); ++i) {
        const int64_t start = layout.GetFreeRangeStart(i);
        const int64_t length = layout.GetFreeRangeLength(i);
        if (length == CSectorLayout::kOpen) {
            return start < minimum ? minimum + 1 : start;
        }
        if (length < count) {
            continue;
        }
        if (start > minimum) {
            return start;
        }
        if (minimum + count < start + length) {
            return minimum;
        }
    }
    return -1;
}

void putLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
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

void CISOVolume::ReportFailure(const std::u16string& text, int32_t error) {
    auto message = vorx::Ref<vorx::IString>::adopt(
        engine_->CreateString(text.c_str(), static_cast<int32_t>(text.size())));
    auto properties = vorx::Ref<vorx::IProperties>::adopt(CreatePropertyBag());
    if (properties && message) {
        properties->Set("MESSAGE", reinterpret_cast<uintptr_t>(message.get()),
                        vorx::kPropertyInterface);
    }
    if (feedback_ && !feedback_->IsFiltered(kPlainMessage)) {
        feedback_->Report(kMessageKind, kWarningLevel, kPlainMessage, properties.get());
    }
    if (feedback_ && !feedback_->IsFiltered(error)) {
        feedback_->Report(kMessageKind, kWarningLevel, error, properties.get());
    }
    // The thread's last error carries the text with it.
    SetLastErrorForThread(error, properties.get());
}

void CISOVolume::ReportFileTooLarge(vorx::INode* file) {
    // The file's path from the root, by the names it was added with.
    std::u16string path;
    vorx::Ref<vorx::INode> node = vorx::Ref<vorx::INode>::share(file);
    while (node) {
        auto parent = vorx::Ref<vorx::IDirectory>::adopt(node->GetParent());
        if (!parent || static_cast<vorx::INode*>(parent.get()) == node.get()) {
            break;  // the root, which answers itself
        }
        auto name = vorx::Ref<vorx::IString>::adopt(node->GetName());
        const char16_t* text = name ? name->GetWideText() : nullptr;
        path =
            (text ? std::u16string(text) : std::u16string()) + (path.empty() ? u"" : u"/") + path;
        node = vorx::Ref<vorx::INode>(parent);
    }
    ReportFailure(u"The file \"" + path +
                      u"\" is 4 GiB or larger: ISO 9660 cannot hold files of 4 GiB or more. "
                      u"Build the disc as UDF-only to write it.",
                  kUnknownError);
}

bool CISOVolume::IsCancelled() {
    return feedback_ && feedback_->IsCancelled(kProgressKind);
}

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

vorx::INameConverterFactory* CISOVolume::IsoTreeFactory() {
    CISOFilesystem* fs = fileSystem_.get();
    if (flags_ & kIsoLevel1) {
        return fs->CreateLevel1Factory();
    }
    if (flags_ & kIsoLevel2) {
        return fs->CreateLevel2Factory();
    }
    if (flags_ & kIsoRomeo) {
        return fs->CreateRomeoFactory();
    }
    return nullptr;
}

vorx::INameConverterFactory* CISOVolume::JolietTreeFactory() {
    if (!(flags_ & kJoliet)) {
        return nullptr;
    }
    CISOFilesystem* fs = fileSystem_.get();
    return (flags_ & kJolietRestricted) ? fs->CreateJolietRestrictedFactory()
                                        : fs->CreateJolietFactory();
}

bool CISOVolume::MakeHierarchies() {
    hierarchies_.clear();
    CISOFilesystem* fs = fileSystem_.get();
    auto iso = vorx::Ref<vorx::INameConverterFactory>::adopt(IsoTreeFactory());
    if (!iso && (flags_ & kUdfBits) && IsBootable()) {
        // A bootable UDF volume still needs an ISO tree for its boot record: one that only
        // tells where the files are.
        if (!MakeReadmeRoot()) {
            return false;
        }
        iso = vorx::Ref<vorx::INameConverterFactory>::adopt(fs->CreateLevel1Factory());
    } else if (!iso && !(flags_ & kUdfBits)) {
        return false;
    }
    if (iso) {
        hierarchies_.push_back(std::make_unique<CISODirectoryHierachy>(engine_.get(), fs, this, 0,
                                                                       iso.get(), primary_, 0));
    }
    if (auto joliet = vorx::Ref<vorx::INameConverterFactory>::adopt(JolietTreeFactory())) {
        if (!joliet_) {
            joliet_ = std::make_shared<Sector>();
        }
        hierarchies_.push_back(std::make_unique<CISOJolietDirectoryHierachy>(
            engine_.get(), fs, this, 1, joliet.get(), joliet_, 0));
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
        auto children = vorx::Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumDirectories));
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
        auto record = vorx::Ref<vorx::IReadStream>::adopt(
            WrapXA(CSharedBufferStream::Over(bootRecord_), 0x10C));
        if (PlaceOrReport(record.get(), bootSector, kTagDescriptor) < 0) {
            return false;
        }
    }
    // Every ISO descriptor set ends with a terminator, the README tree of a bootable UDF-only
    // volume included: readers walk the set until they meet one.
    if ((flags_ & kIsoTreeBits) || readmeRoot_) {
        auto terminator = vorx::Ref<vorx::IReadStream>::adopt(
            WrapXA(CSharedBufferStream::Over(terminator_), 0x104));
        if (PlaceOrReport(terminator.get(), sector, kTagDescriptor) < 0) {
            return false;
        }
        ++sector;
    }
    if (flags_ & kUdfBits) {
        RefreshUdfRecognitionArea();
        // The image keeps its own copy, as it does of the other descriptors.
        auto area = vorx::Ref<vorx::IReadStream>::adopt(CSharedBufferStream::Over(
            std::make_shared<std::array<uint8_t, kUdfRecognitionSize>>(udfRecognition_)));
        if (PlaceOrReport(area.get(), sector, kTagDescriptor) >= 0) {
            sector += 4;
        } else {
            auto three = std::make_shared<std::array<uint8_t, 3 * kSectorSize>>();
            std::copy_n(udfRecognition_.begin(), three->size(), three->begin());
            auto shorter = vorx::Ref<vorx::IReadStream>::adopt(CSharedBufferStream::Over(three));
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
    if (!layout_->PlaceAt(zeros.get(), startSector_, kTagKeepFree) &&
        (isXA() || !previousSession_)) {
        return false;
    }
    int64_t sector = startSector_ + 16;
    if (!WriteDescriptorSet(sector)) {
        return false;
    }
    if (!multisession_) {
        return true;
    }
    // A copy of the set where readers of the earlier sessions' layout look for it.
    const int64_t count = sector - startSector_ - 16;
    int64_t copy = findAfter(*layout_, count, firstDataSector_);
    if (copy < 0) {
        return false;
    }
    descriptorCopySector_ = copy;
    if (!WriteDescriptorSet(copy)) {
        descriptorCopySector_ = 0;
        return false;
    }
    descriptorCopyLength_ = copy - descriptorCopySector_;
    return true;
}

void CISOVolume::ReservePreviousSessionAreas() {
    if (!previousSession_) {
        return;
    }
    multisession_ = true;
    const int64_t blockSize = layout_->GetBlockSize();
    const int32_t areas = previousSession_->GetAreaCount();
    for (int32_t i = 0; i < areas; ++i) {
        const int32_t kind = previousSession_->GetAreaKind(i);
        if (kind == 1 || kind == 3 || kind == 5) {
            continue;
        }
        const int64_t count = previousSession_->GetAreaSectorCount(i, feedback_.get());
        if (count <= 0 || count > INT64_MAX / blockSize) {
            continue;
        }
        // A zero stream is no allocation: even a large area costs nothing here.
        auto zeros = vorx::Ref<vorx::IReadStream>::adopt(
            engine_->CreatePaddingStream(static_cast<uint64_t>(count * blockSize), nullptr));
        layout_->PlaceAt(zeros.get(), previousSession_->GetAreaStart(i), kTagKeepFree);
    }
}

bool CISOVolume::PlaceSessionDescription() {
    if (!previousSession_) {
        difSector_ = -1;
        difLength_ = 0;
        return true;
    }
    CSessionDescription list = CSessionDescription::FromPreviousSession(previousSession_.get());
    const int64_t blockSize = layout_->GetBlockSize();
    if (list.GetSessionCount() > 0 && list.GetIsoLocation(list.GetSessionCount() - 1) <= 0) {
        // The earlier session's descriptors have no place of their own yet: they get one.
        const uint8_t* data = previousSession_->GetDescriptorData();
        const int32_t length = data ? std::max(previousSession_->GetDescriptorDataLength(), 0) : 0;
        std::vector<uint8_t> bytes(data, data + length);
        const bool endsWithZeroSector =
            length > blockSize &&
            std::all_of(bytes.end() - blockSize, bytes.end(), [](uint8_t b) { return b == 0; });
        if (!bytes.empty() && !endsWithZeroSector) {
            bytes.resize(bytes.size() + static_cast<size_t>(blockSize), 0);
        }
        void* block = std::malloc(bytes.empty() ? 1 : bytes.size());
        if (!block) {
            return false;
        }
        if (!bytes.empty()) {
            std::memcpy(block, bytes.data(), bytes.size());
        }
        auto stream = vorx::Ref<vorx::IReadStream>::adopt(
            engine_->CreateBufferStream(block, bytes.size(), &std::free));
        if (!stream) {
            std::free(block);
            return false;
        }
        int64_t lowest = firstDataSector_;
        if (descriptorCopySector_ > 0 &&
            descriptorCopySector_ + descriptorCopyLength_ + 64 > firstDataSector_) {
            lowest = descriptorCopySector_ + descriptorCopyLength_ + 64;
        }
        const int64_t sector = PlaceAfterOrReport(stream.get(), lowest, kTagData);
        if (sector < 0) {
            return false;
        }
        list.SetIsoLocation(list.GetSessionCount() - 1, sector);
    }
    const size_t session = list.AddSession();
    if (descriptorCopySector_ > 0) {
        list.SetIsoLocation(session, descriptorCopySector_);
    }
    if (udfDescriptorSetSector_ > 0) {
        list.SetUdfLocation(session, udfDescriptorSetSector_);
    }
    auto description = vorx::Ref<vorx::IReadStream>::adopt(list.MakeStream(engine_.get()));
    if (!description) {
        return false;
    }
    const int64_t sector = PlaceAfterOrReport(description.get(), firstDataSector_, kTagData);
    if (sector < 0) {
        return false;
    }
    difSector_ = sector;
    // The file takes whole sectors: a file shorter than one still takes one.
    difLength_ = (static_cast<int64_t>(description->GetSize()) + blockSize - 1) / blockSize;
    return true;
}

bool CISOVolume::PlaceFixedFiles() {
    for (const FixedFile& f : fixedFiles_) {
        CISOFile* file = isoFileOf(f.file.get());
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

void CISOVolume::ReportBootImage(bool patched) {
    if (!feedback_ || feedback_->IsFiltered(kMsgAddingBootImage)) {
        return;
    }
    auto values = vorx::Ref<vorx::IProperties>::adopt(feedback_->CreateProperties());
    if (values) {
        const uintptr_t value = patched ? 1 : 0;
        values->Set("%_MKISOFS%", value, vorx::kPropertyInt32);
        values->Set("MKISOFS", value, vorx::kPropertyInt32);
    }
    feedback_->Report(34, 2, kMsgAddingBootImage, values.get());
}

bool CISOVolume::PlaceBootImage(int64_t& sector) {
    // A boot entry without its image has nothing to place.
    if (!bootImage_ || !bootImage_->Rewind()) {
        return false;
    }
    CBootImageChecker checker(feedback_.get());
    const int32_t mode = (flags_ & kBootUnchecked)
                             ? CBootImageChecker::kLengthFromSize
                             : CBootImageChecker::kLengthFromSize | CBootImageChecker::kDetectTable;
    if (checker.CheckBootImage(bootImage_.get(), mode)) {
        ReportBootImage(true);
        uint8_t* bootFileField = nullptr;
        uint8_t* descriptorField = nullptr;
        auto patched = vorx::Ref<vorx::IReadStream>::adopt(
            checker.MakePatchedImage(&bootFileField, &descriptorField));
        int64_t placed = sector;
        if (!patched || !layout_->PlaceAfter(patched.get(), &placed, kTagData)) {
            return false;
        }
        // The table lives in the patched stream, which the layout now holds.
        putLE32(bootFileField, static_cast<uint32_t>(placed));
        putLE32(descriptorField, static_cast<uint32_t>(startSector_ + 16));
        sector = placed;
        return true;
    }
    if (!bootImage_->Rewind() || GetLastErrorForThread() != CBootImageChecker::kMsgNotPatchable) {
        return false;
    }
    // An image without a table goes on the disc as it is.
    ReportBootImage(false);
    int64_t placed = sector;
    if (!layout_->PlaceAfter(bootImage_.get(), &placed, kTagData)) {
        return false;
    }
    sector = placed;
    return true;
}

bool CISOVolume::PlaceBootItems() {
    auto* information = dynamic_cast<vorx::IBootImageInformation*>(bootInformation_.get());
    if (!information) {
        return false;
    }
    int64_t sector = firstDataSector_;
    if (!PlaceBootImage(sector)) {
        return false;
    }
    auto catalog = vorx::Ref<vorx::IReadStream>::adopt(
        buildBootCatalog(information, static_cast<uint32_t>(sector)));
    if (!catalog) {
        return false;
    }
    const int64_t catalogSector = PlaceNextOrReport(catalog.get(), kTagData);
    if (catalogSector < 0) {
        return false;
    }
    putLE32(bootRecord_->data() + kBootCatalogField, static_cast<uint32_t>(catalogSector));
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
        pieces.push_back(
            vorx::Ref<vorx::IReadStream>::adopt(engine->CreatePaddingStream(n, progress)));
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
        pieces.push_back(
            vorx::Ref<vorx::IReadStream>::adopt(engine->CreatePaddingStream(size, progress)));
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
    UnshareDescriptors();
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
    ReservePreviousSessionAreas();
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
    predecessorLocation_ =
        previousSession_ ? std::max<int64_t>(previousSession_->GetUdfLocation(), 0) : 0;
    progressPerFile_ =
        (94.0 / static_cast<double>(std::max<int64_t>(files, 1))) * (udfSpace_ ? 0.25 : 0.5);
    if (udfSpace_ && !BuildUdfTree()) {
        return false;
    }
    if (IsBootable() && !PlaceBootItems()) {
        return false;
    }
    if (!PlaceSessionDescription()) {
        return false;
    }
    for (const auto& h : hierarchies_) {
        if (!h->Build()) {
            return false;
        }
    }
    progress_ += 1;
    ReportProgress();
    if (IsCancelled() || !PlaceAllFiles(options) || (udfSpace_ && !PlaceUdfStructures()) ||
        IsCancelled()) {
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
