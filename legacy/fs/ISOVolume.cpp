/*
 * Sets up a disc volume in one of two states, new and empty or opened from a medium, and keeps its
 * descriptors, label, root, fixed-position files and running totals consistent until an image is
 * dropped or handed over. Both constructors go through InitCommon, because later steps read the
 * flags, engine and layout it stores. The flags word then steers most choices: which descriptor
 * supplies root and label, which interfaces are answered, how data is placed and how the size is
 * estimated. The built_, buildStarted_ and readOnly_ fields decide which setters still take
 * effect, and Reset and DetachImage return a new volume to its changeable state.
 */
#include "legacy/fs/ISOVolume.h"
#include "legacy/fs/ISOVolumeUdf.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/discaccess/DVDVideoFolderLayout.h"
#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/ISODate.h"
#include "legacy/fs/ISODirectory.h"
#include "legacy/fs/ISODirectoryHierarchy.h"
#include "legacy/fs/ISONode.h"
#include "legacy/fs/ISORecords.h"
#include "legacy/fs/InterfaceCollections.h"
#include "legacy/fs/SessionDescription.h"

namespace {

// Fills only the first seven bytes that volume descriptors have in common: type, identifier and
// version 1. Everything behind them keeps its content, so it can be applied to a buffer that
// already holds more.
void writeHeader(uint8_t* d, uint8_t type) {
    d[0] = type;
    std::memcpy(d + 1, "CD001", 5);
    d[6] = 1;
}

bool isWhiteOrZero(char16_t c) {
    return c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The boot system identifier of every El Torito boot record, written with its terminating zero.
const char kElTorito[] = "EL TORITO SPECIFICATION";
// Copied without its terminating zero, unlike the two strings around it, so 17 bytes are written
// into the system identifier field.
const char kCdXaBridge[] = "CD-RTOS CD-BRIDGE";
const char kCdXaMark[] = "CD-XA001";  // written with its terminating zero

}  // namespace

// Defined here, where ISODirectoryHierarchy.h is included: the header only forward-declares the
// hierarchy class, and destroying a vector of unique_ptr to it needs the complete type.
CISOVolume::CImageHolder::CImageHolder() = default;
CISOVolume::CImageHolder::~CImageHolder() = default;

void CISOVolume::InitCommon(vorx::IManager* engine, vorx::IMessageSink* feedback,
                            CISOFilesystem* fileSystem, int32_t flags, int64_t startSector) {
    engine_ = vorx::Ref<vorx::IManager>::share(engine);
    if (feedback) {
        feedback_ = vorx::Ref<vorx::IMessageSink>::share(feedback);
    } else {
        // The default sink is adopted, not shared: the reference that comes with the call becomes
        // the volume's own, while a caller's sink gets an additional one.
        feedback_ = vorx::Ref<vorx::IMessageSink>::adopt(GetLegacyManagerService());
    }
    fileSystem_ = vorx::Ref<CISOFilesystem>::share(fileSystem);
    flags_ = flags;
    startSector_ = startSector;
    layout_ = std::make_unique<CSectorLayout>(engine, feedback);
    dvdVideo_ = std::make_unique<CDVDVideoFolderLayout>();
}

// InitCommon has to come first: the label needs the engine, the descriptors and the recognition
// area depend on the flags, and the root's class depends on the CD-XA flag.
CISOVolume::CISOVolume(vorx::IManager* engine, vorx::IMessageSink* feedback,
                       CISOFilesystem* fileSystem, int32_t flags, int64_t startSector) {
    InitCommon(engine, feedback, fileSystem, flags, startSector);
    label_ = vorx::Ref<vorx::IString>::adopt(engine_->CreateStringA("", 0));
    MakeNewDescriptors();
    MakeFixedDescriptors();
    MakeRoot();
}

// The order matters. The primary descriptor is stored before the scan, which compares against it;
// the scan finds the Joliet descriptor that ReadLabel and the choice of root use; and image_ is
// set before the root is made, because the root directory is handed that stream.
CISOVolume::CISOVolume(vorx::IManager* engine, vorx::IMessageSink* feedback,
                       CISOFilesystem* fileSystem, vorx::IReadStream* stream, const Sector& primary,
                       DescriptorList descriptors, RecordList pathTable, int32_t flags,
                       int64_t startSector) {
    InitCommon(engine, feedback, fileSystem, flags, startSector);
    descriptors_ = std::move(descriptors);
    pathTable_ = std::move(pathTable);
    RefreshUdfRecognitionArea();
    *primary_ = primary;
    ScanOpenedDescriptors();
    ReadLabel();
    writeHeader(terminator_->data(), 255);
    image_ = vorx::Ref<vorx::IReadStream>::share(stream);
    // An opened volume counts as built from the start, which makes SetLabel, the start sector
    // setters and the adding of fixed files refuse or ignore changes. Reset copies readOnly_ back
    // into built_, so this state lasts.
    built_ = readOnly_ = true;
    const bool useJoliet = (flags_ & kJoliet) && joliet_;
    // The root directory record sits at offset 156 in primary and Joliet descriptors alike, so
    // choosing the descriptor chooses the tree. With the Joliet flag set but no such descriptor
    // found, the ISO 9660 tree is used.
    MakeRootFromRecord((useJoliet ? joliet_->data() : primary_->data()) + 156);
}

CISOVolume::~CISOVolume() {
    // The image reads the directory tables of the hierarchies and tells them when it lets go
    // of their bytes: it goes first.
    image_.reset();
    hierarchies_.clear();
    directories_.clear();
    fixedFiles_.clear();
    // engine_ is declared after root_, so plain member destruction would drop the engine reference
    // first. Releasing the root here lets it go while the other members still exist.
    ReleaseRoot();
}

// Prepares a primary (type 1) and a Joliet (type 2) descriptor whatever the flags say. The Joliet
// buffer existing therefore doesn't mean the volume has a Joliet tree; HasJolietTree also tests
// the flag.
void CISOVolume::MakeNewDescriptors() {
    uint8_t* descriptors[2] = {primary_->data(), nullptr};
    joliet_ = std::make_shared<Sector>();
    descriptors[1] = joliet_->data();
    // Both descriptors name one moment for their creation, modification and effective dates.
    const VolumeDate date = ToVolumeDate(CurrentZonedTime());
    for (int i = 0; i < 2; ++i) {
        uint8_t* d = descriptors[i];
        writeHeader(d, static_cast<uint8_t>(i + 1));
        // Volume set size 1, sequence number 1 and the logical block size, each stored in both
        // byte orders as ISO 9660 asks.
        fs::iso::writeBoth16(d + 120, 1);
        fs::iso::writeBoth16(d + 124, 1);
        fs::iso::writeBoth16(d + 128, kSectorSize);
        // 188 is byte 32 of the root record at 156, the length of its identifier. The root's
        // identifier is a single zero byte.
        d[188] = 1;
        d[881] = 1;
        // Date fields are 17 bytes long, so creation at 813 is followed by modification at 830,
        // expiration at 847 and effective at 864. Expiration is left out on purpose of the list
        // and stays as it was.
        for (int offset : {813, 830, 864}) {
            std::memcpy(d + offset, date.data(), date.size());
        }
        if (flags_ & kCdXa) {
            std::memcpy(d + 8, kCdXaBridge, sizeof kCdXaBridge - 1);
            std::memcpy(d + 1024, kCdXaMark, sizeof kCdXaMark);
        }
    }
}

void CISOVolume::MakeFixedDescriptors() {
    bootRecord_ = std::make_shared<Sector>();
    writeHeader(bootRecord_->data(), 0);
    std::memcpy(bootRecord_->data() + 7, kElTorito, sizeof kElTorito);
    writeHeader(terminator_->data(), 255);
    RefreshUdfRecognitionArea();
}

// Lays out one structure per 2048-byte sector, with the identifier at byte 1 and the version at
// byte 6: 2049 and 2054 are those places in the second sector, 4097 and 4102 in the third. The
// fourth sector stays zero. Clearing first lets it run again after the flags change.
void CISOVolume::RefreshUdfRecognitionArea() {
    udfRecognition_.fill(0);
    uint8_t* a = udfRecognition_.data();
    std::memcpy(a + 1, "BEA01", 5);
    a[6] = 1;
    // NSR02 belongs to UDF 1.02 and 1.50, NSR03 to 2.00 and later. An older revision bit wins over
    // a newer one, and with no UDF bit at all the result is NSR02.
    const bool nsr02 =
        (flags_ & (kUdf102 | kUdf150)) || !(flags_ & (kUdf200 | kUdf201 | kUdf250 | kUdf260));
    std::memcpy(a + 2049, nsr02 ? "NSR02" : "NSR03", 5);
    a[2054] = 1;
    std::memcpy(a + 4097, "TEA01", 5);
    a[4102] = 1;
}

// Picks the Joliet descriptor and the boot record out of the set, as copies, so descriptors_ keeps
// the sectors as read. Either may remain null. The scan ends at the first Joliet descriptor, so a
// boot record is taken from the entries ahead of it, and the last of several wins.
void CISOVolume::ScanOpenedDescriptors() {
    for (const auto& d : descriptors_) {
        const uint8_t* p = d->data();
        if (std::memcmp(p + 1, "CD001", 5) != 0) {
            continue;
        }
        const bool isPrimary = std::memcmp(p, primary_->data(), kSectorSize) == 0;
        // Joliet is recognised by its escape sequence at offset 88: "%/@", "%/C" or "%/E" for
        // UCS-2 levels 1 to 3. The primary descriptor is ruled out by comparing the whole sector.
        if (!isPrimary && p[88] == 0x25 && p[89] == 0x2F &&
            (p[90] == 0x40 || p[90] == 0x43 || p[90] == 0x45)) {
            joliet_ = std::make_shared<Sector>(*d);
            break;
        }
        if (std::memcmp(p + 7, kElTorito, sizeof kElTorito) == 0) {
            bootRecord_ = std::make_shared<Sector>(*d);
        }
    }
}

// The label field is 32 bytes at offset 40 in both descriptors: 16 big-endian UCS-2 units in
// Joliet, so 00 41 gives "A", and 32 single bytes in the primary. Padding is cut from the end
// only, so inner spaces survive, and a field of nothing but padding gives an empty label.
void CISOVolume::ReadLabel() {
    if ((flags_ & kJoliet) && joliet_) {
        std::u16string text;
        for (int i = 0; i < 16; ++i) {
            const uint8_t* p = joliet_->data() + 40 + 2 * i;
            text.push_back(static_cast<char16_t>(p[0] << 8 | p[1]));
        }
        while (!text.empty() && isWhiteOrZero(text.back())) {
            text.pop_back();
        }
        label_ = vorx::Ref<vorx::IString>::adopt(
            engine_->CreateString(text.c_str(), static_cast<int32_t>(text.size())));
        return;
    }
    std::string text(reinterpret_cast<const char*>(primary_->data() + 40), 32);
    while (!text.empty() && isWhiteOrZero(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    label_ = vorx::Ref<vorx::IString>::adopt(
        engine_->CreateStringA(text.c_str(), static_cast<int32_t>(text.size())));
}

int32_t CISOVolume::AddRef() {
    return CInterface_Impl::AddRef();
}

int32_t CISOVolume::Release() {
    return CInterface_Impl::Release();
}

// Answers depend on the current flags, so the same id can succeed or fail after SetFlags. The
// pointer must be cast back to the type its id stands for: the volume has several base classes at
// different addresses, and kIdVolumeObject gives a CISOVolume pointer rather than an interface. On
// success the caller owns a reference; otherwise *out is null.
bool CISOVolume::QueryInterface(int32_t id, void** out) {
    *out = nullptr;
    switch (id) {
        case vorx::kIdInterface:
        case vorx::kIdVolume:
        case vorx::kIdISOVolume:
            *out = static_cast<vorx::IXAVolume*>(this);
            break;
        case vorx::kIdXAVolume:
            if (flags_ & kCdXa) {
                *out = static_cast<vorx::IXAVolume*>(this);
            }
            break;
        case vorx::kIdUDFVolume:
            if (flags_ & kUdfBits) {
                *out = static_cast<vorx::IUDFVolume*>(this);
            }
            break;
        case kIdVolumeObject:
            *out = this;
            break;
        default:
            break;
    }
    if (!*out) {
        return false;
    }
    AddRef();
    return true;
}

vorx::IReadStream* CISOVolume::GetImageStream() {
    // Before a build there is no image: none, and the caller sees the missing stream.
    if (!image_) {
        return nullptr;
    }
    image_->AddRef();
    return image_.get();
}

vorx::IDirectory* CISOVolume::GetRootDirectory() {
    if (!root_) {
        return nullptr;
    }
    root_->AddRef();
    return root_.get();
}

vorx::IString* CISOVolume::GetLabel() {
    if (!label_) {
        return nullptr;
    }
    label_->AddRef();
    return label_.get();
}

// Refused while the volume is built. Reset or DetachImage reopens a new volume for changes, but an
// opened one keeps refusing.
bool CISOVolume::SetLabel(vorx::IString* label) {
    if (built_) {
        return false;
    }
    label_ = vorx::Ref<vorx::IString>::share(label);
    return true;
}

// A recorded session is turned down, since its place is already taken on the medium.
bool CISOVolume::SetStartFromSession(vorx::ISession* session) {
    if (built_ || buildStarted_ || !session || session->IsRecorded()) {
        return false;
    }
    startSector_ = session->GetStartSector();
    return true;
}

bool CISOVolume::StartsAtSession(vorx::ISession* session) {
    return session && session->GetStartSector() == startSector_;
}

// The Joliet rules come first, then those of the ISO 9660 tree. A volume with neither, such as one
// with UDF alone, falls back to level 1 names instead of returning nothing.
vorx::INameConverterFactory* CISOVolume::GetNameConverterFactory() {
    if (vorx::INameConverterFactory* joliet = JolietTreeFactory()) {
        return joliet;
    }
    if (vorx::INameConverterFactory* iso = IsoTreeFactory()) {
        return iso;
    }
    return fileSystem_->CreateLevel1Factory();
}

void CISOVolume::SetStartSector(int64_t sector) {
    if (!built_ && !buildStarted_) {
        startSector_ = sector;
    }
}

// Changes the word alone: this call rewrites no descriptor or recognition area, and the root stays
// the kind of directory it was created as.
bool CISOVolume::SetFlags(int32_t flags) {
    flags_ = flags;
    return true;
}

bool CISOVolume::HasJolietTree() {
    return joliet_ && (flags_ & kJoliet);
}

bool CISOVolume::SetBootImageInformation(vorx::IInterface* information) {
    if (buildStarted_) {
        return false;
    }
    bootInformation_ = vorx::Ref<vorx::IInterface>::share(information);
    return true;
}

bool CISOVolume::SetBootImageStream(vorx::IReadStream* stream) {
    if (buildStarted_) {
        return false;
    }
    bootImage_ = vorx::Ref<vorx::IReadStream>::share(stream);
    return true;
}

vorx::IInterface* CISOVolume::GetBootImageInformation() {
    if (!bootInformation_) {
        return nullptr;
    }
    bootInformation_->AddRef();
    return bootInformation_.get();
}

vorx::IReadStream* CISOVolume::GetBootImageStream() {
    if (!bootImage_) {
        return nullptr;
    }
    bootImage_->AddRef();
    return bootImage_.get();
}

// Writes the mark into the terminator, behind its seven header bytes: a zero at 7, then eleven
// characters without a terminating zero at 8 to 18.
void CISOVolume::MarkEmptyMedium() {
    static const char kEmpty[] = "EMPTY MEDIA";
    (*terminator_)[7] = 0;
    std::memcpy(terminator_->data() + 8, kEmpty, sizeof kEmpty - 1);
}

CISOFilesystem* CISOVolume::GetFileSystem() {
    fileSystem_->AddRef();
    return fileSystem_.get();
}

vorx::IManager* CISOVolume::GetEngine() {
    engine_->AddRef();
    return engine_.get();
}

void CISOVolume::AddCountedEntries(int32_t files, int32_t directories) {
    countedFiles_ += files;
    countedDirectories_ += directories;
}

void CISOVolume::AddFileBytes(int64_t bytes) {
    fileBytes_ += bytes;
}

// Walks the bits from the oldest revision up, so with several set the lowest wins: kUdf102 with
// kUdf250 gives 0x102. Zero means no UDF bit is set.
int32_t CISOVolume::GetUdfRevision() const {
    static const std::pair<int32_t, int32_t> kRevisions[] = {
        {kUdf102, 0x102}, {kUdf150, 0x150}, {kUdf200, 0x200},
        {kUdf201, 0x201}, {kUdf250, 0x250}, {kUdf260, 0x260},
    };
    for (const auto& [bit, revision] : kRevisions) {
        if (flags_ & bit) {
            return revision;
        }
    }
    return 0;
}

// While a readme root exists, trees 0 and 1 consist of that one directory, and other tree numbers
// still see the collected list. GetDirectory must follow the same rule, or its indexes wouldn't
// match this count.
int32_t CISOVolume::GetDirectoryCount(int32_t tree) const {
    if ((tree == 0 || tree == 1) && readmeRoot_) {
        return 1;
    }
    return static_cast<int32_t>(directories_.size());
}

// The pointer is borrowed: no reference is added, unlike GetRootDirectory. For a readme root the
// index is ignored.
vorx::IDirectory* CISOVolume::GetDirectory(int32_t tree, int32_t index) const {
    if ((tree == 0 || tree == 1) && readmeRoot_) {
        return readmeRoot_.get();
    }
    if (index < 0 || static_cast<size_t>(index) >= directories_.size()) {
        return nullptr;
    }
    return directories_[static_cast<size_t>(index)].get();
}

// Byte 32 of the record is the identifier length and the identifier starts at 33, so the caller
// must supply a record that really holds that many bytes. "README.TXT;1" has its last dot at 6 and
// semicolon at 10 and becomes "README.TXT"; "README;1" becomes "README". A semicolon ahead of the
// last dot is kept as part of the name. wideForm has no effect unless joliet is set.
vorx::IString* CISOVolume::MakeNodeName(const uint8_t* record, bool joliet, bool wideForm) {
    const size_t length = record[32];
    const uint8_t* ident = record + 33;
    if (!joliet) {
        std::string text(reinterpret_cast<const char*>(ident), length);
        const size_t dot = text.rfind('.');
        const size_t semicolon = text.rfind(';');
        std::string name;
        if (dot != std::string::npos) {
            // Base before the last dot, then the extension up to a version after it.
            const size_t end =
                (semicolon != std::string::npos && semicolon > dot) ? semicolon : text.size();
            name = text.substr(0, dot) + text.substr(dot, end - dot);
        } else {
            name = text.substr(0, semicolon);
        }
        // A name that was only its dot ("NAME." made for a file without extension) keeps it.
        return engine_->CreateStringA(name.c_str(), static_cast<int32_t>(name.size()));
    }
    std::u16string text;
    // Testing i + 1 drops a stray last byte of an odd length instead of reading past the
    // identifier.
    for (size_t i = 0; i + 1 < length; i += 2) {
        text.push_back(static_cast<char16_t>(ident[i] << 8 | ident[i + 1]));
    }
    const size_t dot = text.rfind(u'.');
    const size_t semicolon = text.rfind(u';');
    std::u16string name;
    if (dot != std::u16string::npos) {
        const size_t end =
            (semicolon != std::u16string::npos && semicolon > dot) ? semicolon : text.size();
        name = text.substr(0, dot) + text.substr(dot, end - dot);
    } else {
        name = text.substr(0, semicolon);
    }
    // A file's dot before its version is not part of its name: other makers write "NAME.;1"
    // for a name without extension, and a name that ends in a dot gets a second one.
    constexpr uint8_t kDirectoryFlag = 0x02;
    // Exactly one dot goes, so "NAME..;1" gives "NAME.". The size test keeps a name that is a lone
    // dot from becoming empty, and directories keep their dots.
    if (!(record[25] & kDirectoryFlag) && name.size() > 1 && name.back() == u'.') {
        name.pop_back();
    }
    const auto n = static_cast<int32_t>(name.size());
    return wideForm ? engine_->CreateText(name.c_str(), n) : engine_->CreateString(name.c_str(), n);
}

void CISOVolume::AddReservedArea(int64_t sector, int64_t count) {
    reservedAreas_.push_back({sector, count});
}

bool CISOVolume::SetPreviousSession(IPreviousSessionDescription* previous) {
    if (buildStarted_ || readOnly_) {
        return false;
    }
    previousSession_ = vorx::Ref<IPreviousSessionDescription>::share(previous);
    return true;
}

// A filter on the sink silences only the message; the thread's last error is set either way, so
// callers can still find out why placing failed.
void CISOVolume::ReportNoSpace() {
    constexpr int32_t kNoSpace = -107;
    if (feedback_ && !feedback_->IsFiltered(kNoSpace)) {
        feedback_->Report(32, 1, kNoSpace, nullptr);
    }
    SetLastErrorForThread(kNoSpace, nullptr);
}

int64_t CISOVolume::PlaceOrReport(vorx::IReadStream* stream, int64_t sector, int32_t tag) {
    if (layout_->PlaceAt(stream, sector, tag)) {
        return sector;
    }
    ReportNoSpace();
    return -1;
}

int64_t CISOVolume::PlaceNextOrReport(vorx::IReadStream* stream, int32_t tag) {
    int64_t sector = -1;
    if (layout_->PlaceNext(stream, &sector, tag)) {
        return sector;
    }
    ReportNoSpace();
    return -1;
}

int64_t CISOVolume::PlaceAfterOrReport(vorx::IReadStream* stream, int64_t bound, int32_t tag) {
    // Goes in as the lower bound and comes back as the sector the layout chose.
    int64_t sector = bound;
    if (layout_->PlaceAfter(stream, &sector, tag)) {
        return sector;
    }
    ReportNoSpace();
    return -1;
}

int64_t CISOVolume::PlaceData(vorx::IReadStream* stream) {
    if (flags_ & kUdfBits) {
        // firstDataSector_ counts from the start of the volume: with its default of 257 and a
        // volume starting at sector 1000, the bound is 1257.
        return PlaceAfterOrReport(stream, firstDataSector_ + startSector_, 0);
    }
    return PlaceNextOrReport(stream, 0);
}

// ---- the tree ---------------------------------------------------------------------------

namespace {

// 0 stays 0, 1 gives 2048 and 2049 gives 4096. Adding and removing fixed files both use it, so
// that their changes to fileBytes_ cancel out.
uint64_t roundUpToSector(uint64_t bytes) {
    return (bytes + CISOVolume::kSectorSize - 1) / CISOVolume::kSectorSize *
           CISOVolume::kSectorSize;
}

vorx::Ref<vorx::IDirectory> asDirectory(CISODirectory* directory) {
    return vorx::Ref<vorx::IDirectory>::adopt(directory->directoryView());
}

}  // namespace

void CISOVolume::MakeRoot() {
    CISODirectory* root = isXA() ? new CXADirectory(this) : new CISODirectory(this);
    root_ = asDirectory(root);
}

void CISOVolume::MakeRootFromRecord(const uint8_t* record) {
    // A root record is 34 bytes: 33 fixed ones and the one-byte identifier.
    std::vector<uint8_t> copy(record, record + 34);
    root_ = asDirectory(new CISODirectory(this, image_.get(), copy));
}

void CISOVolume::ReleaseRoot() {
    readmeRoot_.reset();
    root_.reset();
}

vorx::IFile* CISOVolume::AddFixedFile(vorx::IString* name, int64_t sector,
                                      vorx::IReadStream* stream) {
    if (built_) {
        return nullptr;
    }
    // On a CD-XA volume even a plain request must yield an XA file, so it's passed on with default
    // attributes and file number 0.
    if (isXA()) {
        return AddXAFixedFile(name, sector, stream, 256, 0);
    }
    auto* file = new CISOFile(this, stream, sector);
    return EnterFixedFile(file, name, sector, stream ? stream->GetSize() : 0);
}

vorx::IFile* CISOVolume::AddXAFixedFile(vorx::IString* name, int64_t sector,
                                        vorx::IReadStream* stream, int32_t attributes,
                                        int32_t fileNumber) {
    if (built_) {
        return nullptr;
    }
    auto* file = new CXAFile(this, stream, sector, attributes, fileNumber);
    return EnterFixedFile(static_cast<CISOFile*>(file), name, sector,
                          stream ? stream->GetSize() : 0);
}

// Takes over the reference the new file came with, for the list. The second one, added before
// returning, belongs to the caller, so the file outlives its removal from the list for as long as
// the caller holds it.
vorx::IFile* CISOVolume::EnterFixedFile(vorx::IFile* file, vorx::IString* name, int64_t sector,
                                        uint64_t size) {
    auto entry = FixedFile{vorx::Ref<vorx::IFile>::adopt(file), sector};
    fileBytes_ += static_cast<int64_t>(roundUpToSector(size));
    // Looks for the first entry with a greater sector: adding 200 to 100, 200, 300 puts it behind
    // the existing 200, which keeps equal sectors in the order of adding.
    auto at = std::find_if(fixedFiles_.begin(), fixedFiles_.end(),
                           [sector](const FixedFile& f) { return f.sector > sector; });
    fixedFiles_.insert(at, entry);
    if (name) {
        file->SetName(name);
    }
    file->AddRef();
    return file;
}

// Compares the underlying file objects, not the pointers, because one file can be reached through
// different interface pointers. Something that isn't an ISO file, or isn't in the list, gives
// false and changes nothing.
bool CISOVolume::RemoveFixedFile(vorx::IFile* file) {
    CISOFile* object = isoFileOf(file);
    if (!object) {
        return false;
    }
    for (auto it = fixedFiles_.begin(); it != fixedFiles_.end(); ++it) {
        if (isoFileOf(it->file.get()) == object) {
            fileBytes_ -= static_cast<int64_t>(roundUpToSector(it->file->GetSize()));
            fixedFiles_.erase(it);
            return true;
        }
    }
    return false;
}

vorx::IEnum* CISOVolume::EnumFixedFiles() {
    std::vector<vorx::IInterface*> files;
    for (const FixedFile& f : fixedFiles_) {
        files.push_back(f.file.get());
    }
    return new CEnumInterfaceCollHolder<vorx::IInterface>(files, nullptr);
}

// Sets files back to sector -1 unless they report themselves as placed. It finds tree files
// through directories_, so Reset must call it before emptying that list.
void CISOVolume::ClearAssignedSectors() {
    auto clear = [](vorx::IInterface* node) {
        CISOFile* file = isoFileOf(node);
        if (file && !file->IsPlaced()) {
            file->SetSector(-1, false);
        }
    };
    for (const FixedFile& f : fixedFiles_) {
        clear(f.file.get());
    }
    for (const auto& directory : directories_) {
        auto files = vorx::Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumFiles));
        while (files && files->HasMore()) {
            auto node = vorx::Ref<vorx::IInterface>::adopt(files->Next(vorx::kIdFile));
            clear(node.get());
        }
    }
}

void CISOVolume::UnshareDescriptors() {
    for (std::shared_ptr<Sector>* buffer : {&primary_, &joliet_, &terminator_, &bootRecord_}) {
        // A count above one means something besides the volume still holds the buffer. The copy
        // keeps the content, and the other holder keeps the old buffer; null buffers are skipped.
        if (*buffer && buffer->use_count() > 1) {
            *buffer = std::make_shared<Sector>(**buffer);
        }
    }
}

// On an opened volume this leaves image and tree alone and just restores the state fields.
// Otherwise the image goes before the hierarchies, whose buffers it reads.
bool CISOVolume::Reset() {
    if (!readOnly_) {
        image_.reset();
        // What a failed build left placed goes first, so that the tables see only the streams
        // an image still reads.
        layout_->Clear();
        ClearAssignedSectors();
        directories_.clear();
        hierarchies_.clear();
        udfSpace_.reset();
    }
    built_ = readOnly_;
    buildStarted_ = false;
    return true;
}

bool CISOVolume::DetachImage(std::unique_ptr<CImageHolder>* holder) {
    if (readOnly_) {
        return false;
    }
    directories_.clear();
    if (image_ && holder) {
        auto h = std::make_unique<CImageHolder>();
        h->image = image_;
        // The hierarchies move along with the image because it still reads their buffers; left
        // here, they would be destroyed a few lines further down.
        h->hierarchies = std::move(hierarchies_);
        *holder = std::move(h);
    }
    hierarchies_.clear();
    image_.reset();
    udfSpace_.reset();
    built_ = readOnly_;
    buildStarted_ = false;
    return true;
}

// With an image its real size is the answer and the arguments don't matter. Otherwise this is a
// worst-case sum for the present tree plus the given numbers of further files and directories,
// each assumed to have a 255-character name.
uint64_t CISOVolume::EstimateSize(int32_t files, int32_t directories) {
    if (image_) {
        return image_->GetSize();
    }
    const int64_t ft = countedFiles_ + files;
    const int64_t dt = countedDirectories_ + directories;
    const int64_t e = fs::iso::EntryRecordsSize(255, flags_);
    const int64_t d = fs::iso::DirectorySize(255, flags_);
    // The plain pointer remains usable after the temporary reference ends because root_ still
    // holds the directory.
    CISODirectory* root = CISONode::queryObject<CISODirectory>(root_.get(), -3).get();
    const int64_t r = root ? root->GetDirectorySize() : 0;
    const int64_t s = r + files * e + directories * d;
    // Directory records may not cross a sector boundary, so up to one entry can be lost at the end
    // of each sector; one entry size is added per sector of s.
    int64_t t = s + (s + kSectorSize - 1) / kSectorSize * e + fileBytes_;
    // From here c counts whole sectors, starting with one per further file. For 10 files and 2
    // directories on an empty volume with only an ISO tree it reaches 10 + 5 + 1 + 32 = 48, and
    // with the 32768 bytes of system area that adds 131072 bytes to t.
    int64_t c = files;
    if (flags_ & kIsoTreeBits) {
        c += dt + 3;
    }
    if (flags_ & kJolietBits) {
        c += dt + 3;
    }
    c += 1;
    // Continuing that example with UDF and the default allocation unit of 32, this adds 4 + 289 +
    // 4 + 10 = 307 sectors.
    if (flags_ & kUdfBits) {
        c += 4 + (udfAllocationUnit_ + 257) + 2 * dt + ft;
    }
    c += 32;
    t += c * kSectorSize + 32768;
    if (flags_ & kUdfBits) {
        if (GetUdfRevision() >= 0x250) {
            t += std::max(udfAllocationUnit_, 32) * 2 + 4;
        }
        // The minimum is applied before the fixed surcharge, so a UDF estimate never falls below
        // 1114112 bytes, or 544 sectors.
        t = std::max<int64_t>(t, 524288);
        t += 589824;
    }
    if (flags_ & kDvdVideo) {
        t += static_cast<int64_t>(dvdVideo_->GetReservedSectors()) * kSectorSize;
    }
    // The totals accept negative changes, so the sum is held at zero before the cast; a negative
    // value would turn into a huge unsigned size.
    return roundUpToSector(static_cast<uint64_t>(std::max<int64_t>(t, 0)));
}
