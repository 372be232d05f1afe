// The placement of file data in the build: files one by one in ordinary directories, VIDEO_TS
// and AUDIO_TS folders as one block in the order DVD-Video players expect, and the VIDEO_TS
// folder under the root at the exact offsets its IFO files demand.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/discaccess/DVDVideoFolderLayout.h"
#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/ISODirectoryHierarchy.h"
#include "legacy/fs/ISONode.h"
#include "legacy/fs/ISOVolume.h"
#include "vanto/win32/DebugOutput.h"

namespace {

// Gives the files of the volume their sectors, directory by directory, and passes each sector to
// the trees so that directory records can point at the data. Ordinary directories take their
// children in enumeration order, one at a time. A folder named VIDEO_TS or AUDIO_TS is first
// sorted by dvdKey and given a common base sector, unless one of its files carries a preset sector
// that counts. For VIDEO_TS directly under the root of a DVD-Video volume, an analyser is fed the
// sorted files and then supplies offsets from that base. A negative sector ends the whole
// placement with false.
constexpr int32_t kMessageKind = 32;
constexpr int32_t kLevelError = 1;
constexpr int32_t kLevelWarning = 4;
constexpr int32_t kUnparsedKey = 0x100000;

// A file of a DVD-Video folder with its place in the block.
struct DvdRecord {
    vorx::Ref<vorx::INode> node;
    CISOFile* file = nullptr;
    std::string name;
    bool isIfo = false;
    int32_t key = kUnparsedKey;
    // Sectors from the start of the block. It stays 0 in a folder that was not analysed, and is -1
    // for a file whose name did not parse in one that was.
    int64_t offset = 0;
    int32_t titleSet = 0;
    int32_t part = 0;
    // Stays negative when the name does not parse; dvdKey and the analyser steps test this rather
    // than the name.
    int32_t kind = -1;
};

// A file child of a directory.
struct Child {
    vorx::Ref<vorx::INode> node;
    CISOFile* file;
};

// Nodes for which isoFileOf gives nothing are skipped, so callers can use the file pointer
// untested. The node reference is kept beside the raw pointer for as long as the list lives.
std::vector<Child> fileChildren(vorx::IDirectory* directory) {
    std::vector<Child> children;
    auto files = vorx::Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumFiles));
    while (files && files->HasMore()) {
        auto node =
            vorx::Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(files->Next(vorx::kIdNode)));
        if (CISOFile* file = isoFileOf(node.get())) {
            children.push_back({node, file});
        }
    }
    return children;
}

// Returns a copy, because the string object is released on return. A missing name becomes an empty
// string.
std::u16string wideName(vorx::INode* node) {
    auto name = vorx::Ref<vorx::IString>::adopt(node->GetName());
    const char16_t* text = name ? name->GetWideText() : nullptr;
    return text ? std::u16string(text) : std::u16string();
}

std::string narrowName(vorx::INode* node) {
    auto name = vorx::Ref<vorx::IString>::adopt(node->GetName());
    const char* text = name ? name->GetText() : nullptr;
    return text ? std::string(text) : std::string();
}

// Folds just a to z in name, so other must be given in upper case: "Video_ts" matches "VIDEO_TS",
// but no name would match "video_ts".
bool sameNameIgnoringCase(const std::u16string& name, const char* other) {
    const size_t n = std::char_traits<char>::length(other);
    if (name.size() != n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        char16_t c = name[i];
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
        if (c != static_cast<char16_t>(other[i])) {
            return false;
        }
    }
    return true;
}

bool hasPresetSector(CISOFile* file) {
    return file->IsPlaced() && file->GetSector() >= 0;
}

// Rounds up to whole 2048-byte sectors: 0 bytes give 0, 2048 give 1 and 2049 give 2.
int64_t sectorsOf(uint64_t bytes) {
    return static_cast<int64_t>((bytes + 2047) / 2048);
}

// The sort key of a DVD-Video file: the video manager first, then each title set's IFO, its
// VOBs and its BUP; names that are no DVD-Video files last.
int32_t dvdKey(const DvdRecord& r) {
    if (r.kind < 0) {
        return kUnparsedKey;
    }
    if (r.titleSet == 0) {
        return r.kind;
    }
    // Steps of 20 keep title sets apart. In set 1 an IFO with part 0 gets 30, VOB parts 1 to 9 get
    // 32 to 40 and the BUP with part 0 gets 41; the IFO of set 2 follows at 50.
    const int32_t base = 20 * r.titleSet + r.part;
    switch (r.kind) {
        case CDVDVideoFolderLayout::kIfo:
            return base + 10;
        case CDVDVideoFolderLayout::kVob:
            return base + 11;
        default:
            return base + 21;
    }
}

}  // namespace

std::unique_ptr<CDVDVideoFolderLayout> CISOVolume::MakeDvdVideoAnalyser() {
    return std::make_unique<CDVDVideoFolderLayout>();
}

// Stops at the first directory that fails; sectors already handed out are not taken back.
bool CISOVolume::PlaceAllFiles(int32_t options) {
    if (readmeRoot_ && !PlaceDirectoryFiles(readmeRoot_.get(), options)) {
        return false;
    }
    for (const auto& directory : directories_) {
        if (!PlaceDirectoryFiles(directory.get(), options)) {
            return false;
        }
    }
    return true;
}

bool CISOVolume::PlaceDirectoryFiles(vorx::IDirectory* directory, int32_t options) {
    // Bit 0 of options makes preset sectors count for nothing, both for single files and for the
    // choice of block placement below.
    const bool ignorePreset = (options & 1) != 0;
    const std::vector<Child> children = fileChildren(directory);

    // Stores a file's sector and hands it to the trees.
    auto settle = [this](vorx::INode* node, CISOFile* file, int64_t sector, bool assigned) {
        // A preset sector is already stored in the file, so it goes to the trees alone.
        if (assigned) {
            file->SetSector(sector, false);
        }
        for (const auto& h : hierarchies_) {
            h->SetNodeLocation(node, sector);
        }
    };
    // One file where the next free sectors are (after the session's first data sector on UDF
    // volumes), or at its preset sector.
    auto placeOne = [&](vorx::INode* node, CISOFile* file) {
        if (!ignorePreset && hasPresetSector(file)) {
            settle(node, file, file->GetSector(), false);
            return true;
        }
        auto data = vorx::Ref<vorx::IReadStream>::adopt(file->GetDataStream());
        const int64_t sector = PlaceData(data.get());
        if (sector < 0) {
            return false;
        }
        settle(node, file, sector, true);
        return true;
    };
    auto advance = [this](size_t files) {
        progress_ = std::min(100.0, progress_ + static_cast<double>(files) * progressPerFile_);
        ReportProgress();
    };

    const std::u16string name = wideName(directory);
    const bool videoTs = sameNameIgnoringCase(name, "VIDEO_TS");
    const bool dvdFolder = videoTs || sameNameIgnoringCase(name, "AUDIO_TS");
    // One preset file is enough to drop the block: its fixed sector could not follow the block's
    // base, so the whole folder is placed file by file.
    const bool presetInside =
        !ignorePreset && std::any_of(children.begin(), children.end(),
                                     [](const Child& c) { return hasPresetSector(c.file); });
    if (!dvdFolder || presetInside) {
        for (const Child& c : children) {
            if (!placeOne(c.node.get(), c.file)) {
                return false;
            }
        }
        advance(children.size());
        return true;
    }

    // The folder as one block.
    int64_t total = 0;
    std::vector<DvdRecord> records;
    for (const Child& c : children) {
        DvdRecord r;
        r.node = c.node;
        r.file = c.file;
        r.name = narrowName(c.node.get());
        // Rounded per file, since each file starts on its own sector: two files of 1 byte need 2
        // sectors, not 1.
        total += sectorsOf(c.file->GetSize());
        int32_t kind = -1, titleSet = 0, part = 0;
        if (CDVDVideoFolderLayout::ParseDvdVideoName(wideName(c.node.get()), &kind, &titleSet,
                                                     &part)) {
            r.kind = kind;
            r.titleSet = titleSet;
            r.part = part;
            r.isIfo = kind == CDVDVideoFolderLayout::kIfo;
        }
        r.key = dvdKey(r);
        records.push_back(std::move(r));
    }
    // Stable, so files with equal keys, such as the unparsed names, keep their enumeration order.
    std::stable_sort(records.begin(), records.end(),
                     [](const DvdRecord& a, const DvdRecord& b) { return a.key < b.key; });

    bool underRoot = false;
    if (videoTs) {
        auto parent = vorx::Ref<vorx::IDirectory>::adopt(directory->GetParent());
        // The last test keeps the root itself out, even if it is its own parent.
        underRoot = parent && parent.get() == root_.get() && directory != root_.get();
    }
    if ((flags_ & kDvdVideo) && underRoot) {
        dvdVideo_ = MakeDvdVideoAnalyser();
        for (const DvdRecord& r : records) {
            if (r.kind < 0) {
                continue;
            }
            if (r.isIfo) {
                auto data = vorx::Ref<vorx::IReadStream>::adopt(r.file->GetDataStream());
                if (data && data->Rewind()) {
                    dvdVideo_->ParseIfo(r.titleSet, data.get());
                    // Leaves the stream at its start again instead of where the parsing stopped.
                    data->Rewind();
                }
            } else if (r.kind == CDVDVideoFolderLayout::kBup) {
                dvdVideo_->AddBup(r.titleSet);
            } else {
                dvdVideo_->AddVobSize(r.titleSet, r.part, sectorsOf(r.file->GetSize()));
            }
        }
        // Runs after the loop has handed over the IFOs, BUPs and VOB sizes; status, errors and
        // offsets are read after it.
        dvdVideo_->Analyse();
        const int32_t status = dvdVideo_->GetStatus();
        auto report = [this](int32_t level, int32_t id) {
            if (feedback_ && !feedback_->IsFiltered(id)) {
                feedback_->Report(kMessageKind, level, id, nullptr);
            }
            SetLastErrorForThread(id, nullptr);
        };
        if (status < 0) {
            int32_t id = dvdVideo_->GetErrorId();
            if (id == 0) {
                const int32_t count = dvdVideo_->GetTitleSetCount();
                // Without a general error the title sets are asked, from 0 up to and including
                // count; with several errors the highest-numbered set's is reported.
                for (int32_t i = 0; count >= 0 && i <= count; ++i) {
                    if (const int32_t e = dvdVideo_->GetTitleSetError(i)) {
                        id = e;
                    }
                }
            }
            report(kLevelError, id);
            return false;
        }
        // Status 0 is a warning, not a failure: the files are placed without offsets, still in
        // sorted order.
        if (status == 0) {
            report(kLevelWarning, dvdVideo_->GetErrorId());
            for (const DvdRecord& r : records) {
                if (!placeOne(r.node.get(), r.file)) {
                    return false;
                }
            }
            advance(records.size());
            return true;
        }
        if (status != 1) {
            // An outcome the placement does not know leaves no file without its sector: the
            // build fails with the analyser's message.
            report(kLevelError, dvdVideo_->GetErrorId());
            return false;
        }
        // Replaces the sum of file sizes with the analysed length, which then picks the free range
        // and marks where files with offset -1 may start.
        total = dvdVideo_->GetBlockSectors();
        for (DvdRecord& r : records) {
            r.offset = r.kind < 0 ? -1 : dvdVideo_->GetOffset(r.kind, r.titleSet, r.part);
            char line[512];
            std::snprintf(line, sizeof line, "%s %d\n", r.name.c_str(), static_cast<int>(r.offset));
            vanto::win32::outputDebugString(vanto::String(line));
        }
    }

    // The block: from the start of the first free range that holds it.
    int64_t base = firstDataSector_;
    for (int32_t i = 0; i < layout_->GetFreeRangeCount(); ++i) {
        const int64_t length = layout_->GetFreeRangeLength(i);
        // An open range holds a block of whatever length. With a total of 100, ranges of 40 and
        // 250 sectors lead to the start of the second.
        if (length == CSectorLayout::kOpen || length >= total) {
            base = layout_->GetFreeRangeStart(i);
            break;
        }
    }
    for (const DvdRecord& r : records) {
        auto data = vorx::Ref<vorx::IReadStream>::adopt(r.file->GetDataStream());
        // A file the analyser knows no offset for (-1) follows the block instead of being
        // forced in front of it.
        const int64_t offset = std::max<int64_t>(r.offset, 0);
        int64_t sector = -1;
        // An empty file takes no space, so it gets a sector number without asking the layout for
        // room.
        if (!data || data->GetSize() == 0) {
            sector = base + offset;
        } else if (r.offset < 0) {
            sector = PlaceAfterOrReport(data.get(), base + total, 0);
        } else if (offset == 0) {
            // Without a demanded offset, base is a lower limit and not an exact sector. In an
            // unanalysed folder every non-empty file comes this way, so the sorted order decides
            // who is placed first.
            sector = PlaceAfterOrReport(data.get(), base, 0);
        } else {
            // The sector must be exact here: with base 1000 and offset 16 the file has to start at
            // 1016, or the build fails.
            sector = PlaceOrReport(data.get(), base + offset, 0);
        }
        if (sector < 0) {
            return false;
        }
        settle(r.node.get(), r.file, sector, true);
    }
    advance(records.size());
    return true;
}
