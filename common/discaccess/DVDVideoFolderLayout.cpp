/*
 * Reads the IFO files of a DVD-Video folder, checks them against the recorded VOB sizes and BUP
 * flags, and works out where each file must start. A caller classifies names with the static
 * parsers, then feeds IFOs, VOB sizes and BUP flags per title set, and finally calls
 * ComputeLayout. Title sets must first appear in ascending order, because the table grows by one
 * at a time. ComputeLayout validates the IFOs, fills the layout map in sectors and sweeps it for
 * overlaps; the position queries only read that map. The layout's error and state are shared by
 * these steps, while each IFO object keeps its own parse error.
 */
#include "common/discaccess/DVDVideoFolderLayout.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int64_t kSector = 2048;
// The IFO's own size field is trusted up to this many sectors.
constexpr int64_t kMaxIfoSectors = 300;

// Widening goes through unsigned char so that a byte above 0x7F does not sign-extend into a
// different UTF-16 unit.
std::u16string Line(const char* text) {
    std::u16string out;
    for (const char* p = text; *p; ++p) {
        out.push_back(static_cast<unsigned char>(*p));
    }
    return out;
}

std::u16string Number(int64_t value) {
    std::u16string out;
    for (char c : std::to_string(value)) {
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

// "%s %d"
std::u16string Line(const char* text, int64_t value) {
    return Line(text) + u" " + Number(value);
}

// "%s %d / %d"
std::u16string Line(const char* text, int64_t a, int64_t b) {
    return Line(text) + u" " + Number(a) + u" / " + Number(b);
}

// Big-endian: the bytes 00 00 01 2C give 300. Widening before the shift keeps a top byte of 0x80
// or more out of an int's sign bit.
uint32_t BE32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint16_t BE16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Folds ASCII letters only, so name matching does not depend on the locale.
char16_t Upper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) {
            return false;
        }
    }
    return true;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Moves a stream forward by a byte count that may exceed one Skip call.
bool SkipBytes(vorx::IReadStream* stream, uint64_t count) {
    while (count > 0) {
        // At most 1 GiB per call, which fits the 32-bit argument: 2.5 GiB takes three calls. When
        // a later call fails, the earlier steps have already moved the stream.
        const uint32_t step = static_cast<uint32_t>(std::min<uint64_t>(count, 0x40000000u));
        if (!stream->Skip(step)) {
            return false;
        }
        count -= step;
    }
    return true;
}

// True when the stream holds nothing but zero bytes after the IFO's own structure. The stream
// is returned to where it was.
bool HasZeroPadding(vorx::IReadStream* stream, int64_t structureSize) {
    const uint64_t limit = static_cast<uint64_t>(structureSize) * kSector;
    const uint64_t size = stream->GetSize();
    // Nothing follows the structure, so the answer is known before the stream is moved.
    if (size <= limit) {
        return true;
    }
    const uint64_t position = stream->GetPosition();
    bool moved;
    // Skip only goes forward, so a stream already past the structure has to start again from the
    // beginning.
    if (position <= limit) {
        moved = SkipBytes(stream, limit - position);
    } else {
        moved = stream->Rewind() && SkipBytes(stream, limit);
    }
    bool passed = moved;
    if (moved) {
        uint8_t buffer[kSector];
        uint64_t left = size - limit;
        while (passed && left > 0) {
            const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(left, kSector));
            const uint32_t got = stream->Read(buffer, want);
            // A short read counts as a failed check, never as padding.
            if (got != want) {
                passed = false;
                break;
            }
            passed = std::all_of(buffer, buffer + got, [](uint8_t b) { return b == 0; });
            left -= got;
        }
        passed = passed && stream->IsEnd() && !stream->HasFailed();
    }
    // The position is restored whether the check passed or not: the video manager's Parse skips
    // relative to the end of sector 0.
    stream->Rewind();
    SkipBytes(stream, position);
    return passed;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// IFO objects

void CDVDVideoFolderLayout::CDVDIFO::AddVobSize(int32_t part, int64_t sectors) {
    // Recording part 0 marks the menu as present even with size 0; BuildLayout tests the flag and
    // the size separately.
    if (part == 0) {
        menuVobSize_ = sectors;
        hasMenu_ = true;
        return;
    }
    const size_t index = static_cast<size_t>(part - 1);
    // Parts may arrive in any order. Recording part 3 first gives {0, 0, size}, and the gaps are
    // filled by later calls.
    if (titleVobSizes_.size() <= index) {
        titleVobSizes_.resize(index + 1, 0);
    }
    titleVobSizes_[index] = sectors;
    // Trailing zero sizes are dropped, so the list ends at the last non-empty part; zeros before
    // that part stay and keep the index equal to part - 1.
    while (!titleVobSizes_.empty() && titleVobSizes_.back() == 0) {
        titleVobSizes_.pop_back();
    }
}

// Returns false so that a parser can leave with one statement. The code is kept even without a
// logger and is read through error().
bool CDVDVideoFolderLayout::CDVDIFO::Fail(int32_t code, const std::u16string& line) {
    if (logger_) {
        logger_->Error(line);
    }
    error_ = code;
    return false;
}

void CDVDVideoFolderLayout::CDVDIFO::Info(const std::u16string& line) {
    if (logger_) {
        logger_->Info(line);
    }
}

bool CDVDVideoFolderLayout::CDVDIFO::ParseCommon(vorx::IReadStream* stream, const char* identifier,
                                                 const char* setSizeText,
                                                 std::vector<uint8_t>& first) {
    // Cleared first so that a failed second parse does not leave the IFO looking valid. Only the
    // derived Parse sets it again, after its own checks. VOB sizes and the BUP flag are left
    // alone.
    parsed_ = false;
    error_ = 0;
    first.assign(kSector, 0);
    if (!stream || !stream->ReadExact(first.data(), kSector)) {
        return Fail(kErrIfoUnreadable, Line("could not read stream"));
    }
    if (std::memcmp(first.data(), identifier, 12) != 0) {
        return Fail(kErrIfoContents, Line("incorrect file type"));
    }
    // The field holds the last sector's number, so one is added for the count: 0 means one sector.
    // Widening first keeps 0xFFFFFFFF from wrapping to 0.
    structureSize_ = int64_t{BE32(&first[0x1C])} + 1;
    // Rounds up to whole sectors: 4097 bytes give (4097 + 2047) / 2048 = 3.
    streamSize_ = static_cast<int64_t>((stream->GetSize() + kSector - 1) / kSector);
    Info(Line("ifo struct size", structureSize_));
    Info(Line("ifo stream size", streamSize_));
    if (structureSize_ < 0 || structureSize_ > kMaxIfoSectors) {
        return Fail(kErrIfoContents, Line("ifo size not correct", structureSize_));
    }
    if (streamSize_ < structureSize_) {
        return Fail(kErrIfoContents, Line("ifo size not correct (filesize < structsize)",
                                          streamSize_, structureSize_));
    }
    // A file longer than its structure is accepted only if the rest is zero. The layout then uses
    // the padded stream size, not the structure size.
    if (streamSize_ > structureSize_) {
        Info(Line("ifo stream size not correct (size/streamsize), checking possible zero padding",
                  structureSize_, streamSize_));
        if (!HasZeroPadding(stream, structureSize_)) {
            return Fail(kErrIfoNotZeroPadded, Line("ifo stream size not correct (size/streamsize)",
                                                   structureSize_, streamSize_));
        }
        Info(Line("ifo stream size not correct - stream has zero padding"));
    }
    setSize_ = int64_t{BE32(&first[0x0C])} + 1;
    Info(Line(setSizeText, setSize_));
    menuVobStart_ = BE32(&first[0xC0]);
    // Zero means no menu VOB. Otherwise it must start behind the whole IFO file, padding included:
    // with a stream of 8 sectors and a set of 500, starts 8 to 500 pass.
    if (menuVobStart_ != 0 && (menuVobStart_ < streamSize_ || menuVobStart_ > setSize_)) {
        return Fail(kErrIfoContents, Line("start sector of menu vob incorrect"));
    }
    Info(Line("menu vob start", menuVobStart_));
    return true;
}

bool CDVDVideoFolderLayout::CDVDVTSIFO::Parse(vorx::IReadStream* stream) {
    std::vector<uint8_t> first;
    if (!ParseCommon(stream, "DVDVIDEO-VTS", "titleset size", first)) {
        return false;
    }
    titleVobStart_ = BE32(&first[0xC4]);
    // Zero means no title VOBs. Without a menu the lower bound is 0, so only the set size limits
    // the start.
    if (titleVobStart_ != 0 && (titleVobStart_ < menuVobStart_ || titleVobStart_ > setSize_)) {
        return Fail(kErrIfoContents, Line("start sector of title vob incorrect"));
    }
    Info(Line("title vob start", titleVobStart_));
    parsed_ = true;
    return true;
}

bool CDVDVideoFolderLayout::CDVDVideoTSIFO::Parse(vorx::IReadStream* stream) {
    std::vector<uint8_t> first;
    // Emptied up front so that a failed parse does not leave the starts of an earlier one behind.
    titleSetStarts_.clear();
    titleSetCount_ = 0;
    if (!ParseCommon(stream, "DVDVIDEO-VMG", "vmg file size", first)) {
        return false;
    }
    // The title search pointer table lies at sector g; the stream stands after sector 0.
    const int64_t g = BE32(&first[0xC4]);
    const uint64_t target = static_cast<uint64_t>(g) * kSector;
    // ParseCommon has consumed one sector, so the skip is one sector less than the target: g = 2
    // skips 2048 bytes. Testing g for 0 first keeps that subtraction from wrapping.
    if (g == 0 || target > stream->GetSize() || !SkipBytes(stream, target - kSector)) {
        return Fail(kErrIfoUnreadable, Line("incorrect play map tapble location", g));
    }
    Info(Line("play map tapble location", g));
    uint8_t header[8];
    if (!stream->ReadExact(header, sizeof header)) {
        return Fail(kErrIfoUnreadable, Line("can not read play map table location"));
    }
    titleSetCount_ = BE16(&first[0x3E]);
    const uint32_t titles = BE16(header);
    Info(Line("title set count", titleSetCount_));
    Info(Line("count of playmaps", titles));
    // Twelve bytes per title; the 16-bit count limits this to 65535 * 12 = 786420 bytes, well
    // within the 32-bit read length.
    std::vector<uint8_t> entries(static_cast<size_t>(titles) * 12);
    if (titles > 0 && !stream->ReadExact(entries.data(), static_cast<uint32_t>(entries.size()))) {
        return Fail(kErrIfoUnreadable, Line("can not read title play maps"));
    }
    std::vector<int64_t> starts(static_cast<size_t>(titleSetCount_), 0);
    for (uint32_t t = 0; t < titles; ++t) {
        const uint8_t* entry = &entries[static_cast<size_t>(t) * 12];
        // Byte 6 of an entry is the title set number counted from 1, and bytes 8 to 11 are that
        // set's start sector.
        const int64_t index = int64_t{entry[6]} - 1;
        const int64_t sector = BE32(entry + 8);
        Info(Line("Titleinfo (number/loc)", index, sector));
        // Entries naming a set outside the count, or without a sector, are passed over; a set left
        // with no start is caught by the loop below.
        if (index < 0 || index >= titleSetCount_ || sector == 0) {
            continue;
        }
        // Several titles can lie in one title set, so the lowest sector named for it wins; 0 marks
        // a set not seen yet.
        int64_t& start = starts[static_cast<size_t>(index)];
        if (start == 0 || sector < start) {
            start = sector;
        }
    }
    // BuildLayout reads one start per title set by index, so a single missing start fails the
    // whole parse.
    for (size_t i = 0; i < starts.size(); ++i) {
        if (starts[i] == 0) {
            return Fail(kErrTitleSetNoStart,
                        Line("start sector of titleset zero", static_cast<int64_t>(i)));
        }
    }
    titleSetStarts_ = std::move(starts);
    parsed_ = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Layout

CDVDVideoFolderLayout::CDVDVideoFolderLayout() : CDVDVideoFolderLayout(nullptr) {}

// The video manager object exists from construction, so title set 0 needs no null check elsewhere;
// title sets are created on demand. The logger may be null, is not deleted here, and is also held
// by the IFO objects, so it must outlive them.
CDVDVideoFolderLayout::CDVDVideoFolderLayout(IInfoLogger* logger)
    : logger_(logger), videoManager_(std::make_unique<CDVDVideoTSIFO>(logger)) {}

CDVDVideoFolderLayout::~CDVDVideoFolderLayout() = default;

namespace {

// The extension after the dot: exactly IFO, VOB or BUP in any case.
bool ParseExtension(std::u16string_view extension, int32_t* kind) {
    // The array order must match the Kind values, because the index is returned as the kind: IFO
    // 0, VOB 1, BUP 2.
    static constexpr std::u16string_view kExtensions[] = {u"IFO", u"VOB", u"BUP"};
    for (int32_t k = 0; k < 3; ++k) {
        if (EqualsIgnoringCase(extension, kExtensions[k])) {
            if (kind) {
                *kind = k;
            }
            return true;
        }
    }
    return false;
}

// Outputs are written only once the name is accepted, so a refused name leaves them untouched.
bool ParseName(std::u16string_view name, bool prefixIgnoresCase, int32_t* kind, int32_t* titleSet,
               int32_t* part, bool videoTsPartIsZero) {
    constexpr std::u16string_view kVideoTs = u"VIDEO_TS.";
    if (name.size() >= kVideoTs.size() &&
        EqualsIgnoringCase(name.substr(0, kVideoTs.size()), kVideoTs)) {
        if (!ParseExtension(name.substr(kVideoTs.size()), kind)) {
            return false;
        }
        if (titleSet) {
            *titleSet = 0;
        }
        if (part && videoTsPartIsZero) {
            *part = 0;
        }
        return true;
    }
    // VTS_nn_p.EXT: twelve characters exactly.
    constexpr std::u16string_view kVts = u"VTS_";
    // The fixed length, as in VTS_01_1.VOB, keeps all the indexed reads below within bounds.
    if (name.size() != 12) {
        return false;
    }
    const std::u16string_view prefix = name.substr(0, 4);
    if (prefixIgnoresCase ? !EqualsIgnoringCase(prefix, kVts) : prefix != kVts) {
        return false;
    }
    if (!IsDigit(name[4]) || !IsDigit(name[5]) || name[6] != u'_' || !IsDigit(name[7]) ||
        name[8] != u'.') {
        return false;
    }
    // "07" gives 0 * 10 + 7 = 7. "00" is refused because 0 stands for the video manager.
    const int32_t set = (name[4] - u'0') * 10 + (name[5] - u'0');
    if (set < 1) {
        return false;
    }
    int32_t k = 0;
    if (!ParseExtension(name.substr(9), &k)) {
        return false;
    }
    if (kind) {
        *kind = k;
    }
    if (titleSet) {
        *titleSet = set;
    }
    if (part) {
        *part = name[7] - u'0';
    }
    return true;
}

}  // namespace

bool CDVDVideoFolderLayout::ParseFileName(std::u16string_view name, int32_t* kind,
                                          int32_t* titleSet, int32_t* part) {
    return ParseName(name, false, kind, titleSet, part, false);
}

bool CDVDVideoFolderLayout::ParseDvdVideoName(std::u16string_view name, int32_t* kind,
                                              int32_t* titleSet, int32_t* part) {
    return ParseName(name, true, kind, titleSet, part, true);
}

void CDVDVideoFolderLayout::Info(const std::u16string& line) {
    if (logger_) {
        logger_->Info(line);
    }
}

void CDVDVideoFolderLayout::Error(const std::u16string& line) {
    if (logger_) {
        logger_->Error(line);
    }
}

// Returns a known set or appends the next one. With two sets held, 1 and 2 are found, 3 is
// created, and 4 is refused with error and state set. The objects sit behind unique_ptr, so
// returned pointers survive growth of the table.
CDVDVideoFolderLayout::CDVDVTSIFO* CDVDVideoFolderLayout::TitleSet(int32_t titleSet) {
    const size_t n = static_cast<size_t>(titleSet);
    if (titleSet >= 1 && titleSet <= 99) {
        if (n <= titleSets_.size()) {
            return titleSets_[n - 1].get();
        }
        if (titleSets_.size() == n - 1) {
            titleSets_.push_back(std::make_unique<CDVDVTSIFO>(logger_));
            return titleSets_.back().get();
        }
    }
    Error(Line("invalid titleset size", static_cast<int64_t>(titleSets_.size()),
               int64_t{titleSet} - 1));
    error_ = kErrNotParsed;
    state_ = -1;
    return nullptr;
}

// A refused title set number is recorded in the layout's own error; a failed parse is recorded in
// the IFO object and surfaces through GetIfoError.
bool CDVDVideoFolderLayout::ParseIfo(int32_t titleSet, vorx::IReadStream* stream) {
    if (titleSet == 0) {
        return videoManager_->Parse(stream);
    }
    CDVDVTSIFO* ifo = TitleSet(titleSet);
    return ifo && ifo->Parse(stream);
}

// May come before or after ParseIfo for the same set, since TitleSet creates the object and
// parsing does not reset the flag.
bool CDVDVideoFolderLayout::SetBupPresent(int32_t titleSet, bool present) {
    CDVDIFO* ifo = titleSet == 0 ? static_cast<CDVDIFO*>(videoManager_.get()) : TitleSet(titleSet);
    if (!ifo) {
        return false;
    }
    if (present) {
        ifo->SetBup();
    } else {
        ifo->ClearBup();
    }
    return true;
}

bool CDVDVideoFolderLayout::AddVobSize(int32_t titleSet, int32_t part, int64_t sectors) {
    // The video manager has only a menu VOB, so the part number is ignored here.
    if (titleSet == 0) {
        videoManager_->AddVobSize(0, sectors);
        return true;
    }
    // Checked before TitleSet so that a bad part neither creates a title set nor changes the
    // layout's error.
    if (part < 0 || part > 9) {
        return false;
    }
    CDVDVTSIFO* ifo = TitleSet(titleSet);
    if (!ifo) {
        return false;
    }
    ifo->AddVobSize(part, sectors);
    return true;
}

// Stops at the first problem, title sets before the video manager. A wrong title set count or a
// missing main BUP returns false with error 0, which BuildLayout turns into kErrNotParsed.
bool CDVDVideoFolderLayout::ValidateIfos() {
    error_ = 0;
    state_ = 1;
    for (size_t i = 0; i < titleSets_.size(); ++i) {
        if (!titleSets_[i]->isParsed()) {
            Error(Line("ifo not parsed"));
            error_ = kErrNotParsed;
            state_ = -1;
            return false;
        }
        if (!titleSets_[i]->HasBup()) {
            // The logged number is the zero-based index: title set 1 appears as 0.
            Error(Line("bup file missing for ifo:", static_cast<int64_t>(i)));
            error_ = kErrBupMissing;
            state_ = -1;
            return false;
        }
    }
    if (!videoManager_->isParsed()) {
        // An error from the manager's own parse is passed on with state 0; a manager that was
        // never parsed gives kErrNotParsed and state -1.
        error_ = videoManager_->error();
        if (error_ == 0) {
            Error(Line("ifo not parsed"));
            error_ = kErrNotParsed;
            state_ = -1;
        } else {
            Error(Line("ifo parse error"));
            state_ = 0;
        }
        return false;
    }
    // The manager's count must equal the sets recorded; announcing 3 with 2 recorded fails.
    // BuildLayout relies on this to index the starts.
    if (static_cast<size_t>(videoManager_->titleSetCount()) != titleSets_.size()) {
        return false;
    }
    if (!videoManager_->HasBup()) {
        Error(Line("bup file missing for main ifo"));
        return false;
    }
    return true;
}

int32_t CDVDVideoFolderLayout::GetTitleSetCount() {
    // The check must not overwrite the outcome of an earlier layout, nor repeat its lines.
    const int32_t error = error_;
    const int32_t state = state_;
    IInfoLogger* logger = std::exchange(logger_, nullptr);
    const bool valid = ValidateIfos();
    logger_ = logger;
    error_ = error;
    state_ = state;
    return valid ? videoManager_->titleSetCount() : 0;
}

// A title set number that is not held answers 0, the same as an IFO without an error.
int32_t CDVDVideoFolderLayout::GetIfoError(int32_t titleSet) const {
    if (titleSet == 0) {
        return videoManager_->error();
    }
    if (titleSet < 0 || static_cast<size_t>(titleSet) > titleSets_.size()) {
        return 0;
    }
    return titleSets_[static_cast<size_t>(titleSet) - 1]->error();
}

int64_t CDVDVideoFolderLayout::GetStartSector(int32_t kind, int32_t titleSet, int32_t part) const {
    // The key order is title set, kind, part, unlike the parameters. IFO and BUP entries are
    // stored with part 0, so other parts find nothing for them.
    const auto it = layout_.find(Key{titleSet, kind, part});
    return it == layout_.end() ? -1 : it->second.first;
}

int64_t CDVDVideoFolderLayout::GetReservedSectors() const {
    if (layout_.empty()) {
        return 0;
    }
    int64_t used = 0;
    for (const auto& [key, entry] : layout_) {
        used += entry.second;
    }
    // The end counts from sector 0, so with an end of 1000 and files totalling 940 sectors, 60 are
    // reserved.
    return std::max<int64_t>(0, endSector_ - used);
}

bool CDVDVideoFolderLayout::LayoutFail(int32_t code, int32_t state, const std::u16string& line) {
    Error(line);
    error_ = code;
    state_ = state;
    return false;
}

bool CDVDVideoFolderLayout::BuildLayout() {
    error_ = 0;
    state_ = 1;
    if (!ValidateIfos()) {
        // A validation that named an error keeps it and ends in state -1; one that failed without
        // a code is reported here with state 0.
        if (error_ != 0) {
            state_ = -1;
            return false;
        }
        return LayoutFail(kErrNotParsed, 0, Line("videots not parsed"));
    }
    const CDVDVideoTSIFO& vmg = *videoManager_;
    const int64_t S = vmg.setSize();
    const int64_t I = vmg.streamSize();
    const bool menu = vmg.hasMenu();
    const int64_t M = menu ? vmg.menuVobStart() : 0;
    const int64_t Z = menu ? vmg.menuVobSize() : 0;
    const std::vector<int64_t>& T = vmg.titleSetStarts();

    Info(Line("checking vmg space"));
    Info(Line("last sector of vmg", S));
    Info(Line("ifo file size", I));
    Info(Line("ifo struct size", vmg.structureSize()));
    if (menu) {
        Info(Line("menu vob start", M));
        Info(Line("menu vob size", Z));
    } else {
        Info(Line("no menu vob available"));
    }
    // The IFO sits at the front of the manager's area and an equally large BUP at its end: with I
    // = 6, S must be at least 12.
    if (S < 2 * I) {
        return LayoutFail(kErrVmgTooSmall, 0,
                          Line("colliding vmg size - ifo and bup bigger than vmg file size"));
    }
    if (menu && Z > 0) {
        if (Z + 2 * I > S) {
            return LayoutFail(
                kErrVmgTooSmall, 0,
                Line("colliding vmg size - ifo, vob and bup bigger than vmg file size"));
        }
        // ParseCommon already refuses a nonzero start inside the IFO, so this catches a menu VOB
        // in the folder whose IFO gives start 0.
        if (M < I) {
            return LayoutFail(kErrVmgTooSmall, 0, Line("menu vob start collides ifo file size"));
        }
        // With M = 6, Z = 100 and I = 6 the area needs 112 sectors; S = 112 fits exactly and 111
        // fails.
        if (Z + M + I > S) {
            return LayoutFail(
                kErrVmgTooSmall, 0,
                Line("colliding vmg size - vob position, size and bup bigger than vmg file size"));
        }
    }
    const int64_t B = S - I;
    Info(Line("calculated bup start", B));
    Info(Line("checking 32k offset value"));
    // 16 sectors of 2048 bytes are the 32768 bytes that must lie between the start of the IFO and
    // its BUP.
    if (B < 16) {
        return LayoutFail(kErrMissing32kOffset, 0, Line("missing 32k Offset"));
    }
    // The manager starts at sector 0, so S is also the first sector after it; title set 1 may
    // start there but not earlier.
    if (!T.empty() && S > T[0]) {
        return LayoutFail(kErrVmgIntoTitleSet, 0, Line("vmg size collides title set start"));
    }

    layout_.clear();
    layout_[Key{0, kIfo, 0}] = Entry{0, I};
    if (menu) {
        layout_[Key{0, kVob, 0}] = Entry{M, Z};
    }
    layout_[Key{0, kBup, 0}] = Entry{B, I};

    for (size_t i = 0; i < titleSets_.size(); ++i) {
        const CDVDVTSIFO& vts = *titleSets_[i];
        const int32_t n = static_cast<int32_t>(i) + 1;
        const int64_t index = static_cast<int64_t>(i);
        const int64_t A = T[i];
        const int64_t J = vts.streamSize();
        Info(Line("title set start (i/start)", index, A));
        layout_[Key{n, kIfo, 0}] = Entry{A, J};
        // Without a menu start the menu entry goes directly behind the IFO, with size 0 if none
        // was recorded, so each title set has a part 0 entry.
        const int64_t R = vts.menuVobStart() != 0 ? vts.menuVobStart() : J;
        Info(Line("menu vob start (i/start)", index, R));
        layout_[Key{n, kVob, 0}] = Entry{A + R, vts.menuVobSize()};
        int64_t P = vts.titleVobStart();
        Info(Line("title vob start (i/start)", index, P));
        const std::vector<int64_t>& sizes = vts.titleVobSizes();
        // Title VOBs follow each other without gaps. With A = 500, P = 50 and sizes 100 and 200
        // they start at 550 and 650, and P ends at 350, still relative to the title set.
        for (size_t k = 0; k < sizes.size(); ++k) {
            layout_[Key{n, kVob, static_cast<int32_t>(k) + 1}] = Entry{A + P, sizes[k]};
            P += sizes[k];
            Info(Line("next title vob start (i/start)", index, P));
        }
        const int64_t U = vts.setSize() - J;
        Info(Line("bup start (i/start)", index, U));
        // Only the end of the title VOBs is compared here; the sweep below covers the menu VOB.
        // Returning leaves a half-filled map, which ComputeLayout clears.
        if (U < P) {
            return LayoutFail(kErrOverlap, 0, Line("bup start collides with vob"));
        }
        layout_[Key{n, kBup, 0}] = Entry{A + U, J};
    }

    int64_t end = 0;
    // The map sorts by title set, then IFO, VOB parts and BUP, which is the required disc order,
    // so one running end finds any overlap.
    for (const auto& [key, entry] : layout_) {
        const auto& [set, kind, part] = key;
        // A menu entry at sector 0 has no real position; comparing it would report a collision
        // with the manager's IFO.
        if (kind == kVob && part == 0 && entry.first == 0) {
            continue;
        }
        // Touching files pass: an end of 500 allows a start of 500. Gaps are allowed too.
        if (entry.first < end) {
            return LayoutFail(
                kErrOverlap, 0,
                Line("vob start collides with prev vob (prevend/actualstart)", end, entry.first));
        }
        end = entry.first + entry.second;
    }
    endSector_ = end;
    return true;
}

bool CDVDVideoFolderLayout::ComputeLayout() {
    const bool ok = BuildLayout();
    // State 0 means the layout itself was rejected, so partial positions are dropped. A validation
    // failure with state -1 happens before the map is touched and leaves it as it was.
    if (!ok && state_ == 0) {
        layout_.clear();
    }
    return ok;
}
