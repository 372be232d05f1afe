// The UDF side of a volume's build. Before the file data is placed the tree is given to the UDF
// builder (every directory and file gets its entry in the directory area) and the blocks the
// builder took are reserved in the sector layout; after the file data is placed every file
// entry gets the extents of its data, the builder finishes the volume, and the sectors the
// layout holds no stream for are read from the space map.

#include "legacy/fs/ISOVolumeUdf.h"

#include <algorithm>
#include <ctime>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "legacy/fs/BlockBufferStream.h"
#include "legacy/fs/ISODirectory.h"
#include "legacy/fs/ISONode.h"
#include "legacy/fs/SessionDescription.h"
#include "legacy/fs/UDFNames.h"
#include "legacy/fs/udf/Exceptions.h"
#include "legacy/fs/udf/Timestamps.h"

namespace {

using fs::udf::CVolumeBuilder;
using fs::udf::LocationRecord;

// The layout keeps a tag with each item this code gives it: the block run that starts at the first
// anchor gets kTagDescriptor, while the builder's other runs and the gaps filled at the end get
// kTagData.
constexpr int32_t kTagData = 0;
constexpr int32_t kTagDescriptor = 1;
constexpr int32_t kNoSpace = -107;
constexpr int32_t kUnknownError = -1;
constexpr int32_t kProgressKind = 4;
// Relative to the volume's own start, so startSector_ has to be added before it is compared with
// sectors of the image.
constexpr int64_t kFirstAnchor = 256;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600;
constexpr int64_t kNanosPerSecond = 1000000000;

std::u16string textOf(vorx::IString* text) {
    // A missing string and an empty one give the same result, so callers need no null check of
    // their own.
    if (!text) {
        return {};
    }
    const char16_t* chars = text->GetWideText();
    const int32_t length = text->GetLength();
    return (chars && length > 0) ? std::u16string(chars, static_cast<size_t>(length))
                                 : std::u16string();
}

// Bytes of a name as a d-string of the given compression id (8: one byte a character, 16: two),
// with its compression byte.
int32_t encodedLength(size_t characters, int32_t compression) {
    if (characters == 0) {
        return 0;
    }
    // The clamp keeps 2 * n + 1 within int32_t: the largest n is 1073741822, which gives
    // 2147483645. An id other than 8 counts as two bytes a character, so 254 characters under 8
    // and 127 under 16 both come to 255 bytes.
    const auto n = static_cast<int32_t>(std::min<size_t>(characters, 0x7FFFFFFF / 2 - 1));
    return compression == 8 ? n + 1 : 2 * n + 1;
}

}  // namespace

// A node time as a UDF time stamp: the local time of the node's zone with that zone's offset.
static fs::udf::Timestamp UdfTimestampOf(const vorx::SNodeTime& time) {
    fs::udf::Timestamp stamp;
    const bool zoned = time.zoneOffset != SZonedTime::kNoZone;
    // Zone offsets are in nanoseconds and the stamp wants minutes: 7200000000000 becomes 120. A
    // time without a zone is taken as UTC and leaves the stamp's zone field at its default.
    const int64_t offsetMinutes = zoned ? time.zoneOffset / (60 * kNanosPerSecond) : 0;
    if (zoned && offsetMinutes >= -1440 && offsetMinutes <= 1440) {
        stamp.zoneOffset = static_cast<int16_t>(offsetMinutes);
    }
    const auto seconds1601 = static_cast<int64_t>(time.utcTime / kNanosPerSecond);
    const auto fraction = static_cast<int64_t>(time.utcTime % kNanosPerSecond);
    // The offset is added here by hand, which is why the fields are then split with gmtime_r;
    // localtime_r would apply the machine's own zone on top.
    const time_t local = static_cast<time_t>(seconds1601 - kEpochDifference + offsetMinutes * 60);
    struct tm fields {};
    // A time that cannot be split into calendar fields gives a stamp with its date fields still at
    // their defaults, not an error.
    if (!gmtime_r(&local, &fields)) {
        return stamp;
    }
    stamp.year = static_cast<uint16_t>(fields.tm_year + 1900);
    stamp.month = static_cast<uint8_t>(fields.tm_mon + 1);
    stamp.day = static_cast<uint8_t>(fields.tm_mday);
    stamp.hour = static_cast<uint8_t>(fields.tm_hour);
    stamp.minute = static_cast<uint8_t>(fields.tm_min);
    // tm_sec may be 60 for a leap second, and the stamp is held to 59.
    stamp.second = static_cast<uint8_t>(std::min(fields.tm_sec, 59));
    // The part below a second is cut into three fields of two digits. A fraction of 123456789 ns
    // is 123456 microseconds, stored as 12 centiseconds, 34 hundreds of microseconds and 56
    // microseconds.
    const int64_t micro = fraction / 1000;
    stamp.centiseconds = static_cast<uint8_t>(micro / 10000);
    stamp.hundredsOfMicroseconds = static_cast<uint8_t>(micro / 100 % 100);
    stamp.microseconds = static_cast<uint8_t>(micro % 100);
    return stamp;
}

// Copies the layout's occupied sectors into the space map. It runs before the builder plans and
// again once the file data has its place, so that the builder does not allocate blocks which
// already belong to other items. Reserved items are left out, since their blocks came from the map
// in the first place.
void CISOVolume::MarkPlacedItems() {
    CLayoutArea* map = udfSpace_->map.get();
    const int64_t anchor = startSector_ + kFirstAnchor;
    // The block map keeps the builder's areas off the run; the content keeps the blocks the
    // builder allocates inside its partition areas off it. A run marked before is refused
    // again, which is what is wanted. Items that follow each other are marked as one run (a
    // slice per run, not per item) where every block of it is still free; otherwise each is
    // tried on its own. A run never reaches over the first anchor's block from below.
    std::vector<std::pair<int64_t, int64_t>> run;
    auto mark = [&] {
        if (run.empty()) {
            return;
        }
        // The items of a run touch, so the length is the end of the last minus the start of the
        // first: (300, 10) and (310, 5) are tried as 15 blocks from 300.
        const int64_t first = run.front().first;
        const int64_t length = run.back().first + run.back().second - first;
        for (fs::IBlockBuffer* buffer : {map->GetBuffer(), map->GetContent()}) {
            // A run of one item skips the joined attempt, because the loop below makes the same
            // call. The results there are ignored on purpose: a refusal means that blocks are
            // taken already.
            if (run.size() > 1 && buffer->AllocateAt(first, length, buffer, fs::kBlockReserved)) {
                continue;
            }
            for (const auto& [start, count] : run) {
                buffer->AllocateAt(start, count, buffer, fs::kBlockReserved);
            }
        }
        run.clear();
    };
    for (int32_t i = 0; i < layout_->GetItemCount(); ++i) {
        const int64_t count = layout_->GetItemSectors(i);
        if (layout_->IsItemReserved(i) || count <= 0) {
            continue;
        }
        const int64_t start = layout_->GetItemStart(i);
        // The pending run has to be flushed before the new item is added, or the item would be
        // counted into a run it does not touch. An item that starts on the anchor opens a new run
        // even when it follows directly.
        if (!run.empty() && (start != run.back().first + run.back().second || start == anchor)) {
            mark();
        }
        run.emplace_back(start, count);
    }
    mark();
}

// The reverse of MarkPlacedItems: blocks in use in the map are taken out of the layout's free
// space, so that file data placed later stays off the builder's structures. Both buffers are
// walked; what the first pass reserved is no longer free and the second pass skips over it.
void CISOVolume::ReserveUdfAreas() {
    CLayoutArea* map = udfSpace_->map.get();
    const int64_t anchor = startSector_ + kFirstAnchor;
    // Reserves what of [start, end) is still free in the layout.
    auto reserve = [&](int64_t start, int64_t end, int32_t tag) {
        int64_t pos = start;
        while (pos < end) {
            // The free range is looked up anew on each pass, because Reserve changes the list and
            // an index from before it may point elsewhere.
            const int32_t r = layout_->FindFreeRange(pos);
            if (r == layout_->GetFreeRangeCount()) {
                return;
            }
            const int64_t s = layout_->GetFreeRangeStart(r);
            const int64_t n = layout_->GetFreeRangeLength(r);
            // The open range at the end of the layout has no length to add, so it is treated as
            // reaching to the end of the request.
            const int64_t e = n == CSectorLayout::kOpen ? end : s + n;
            if (s >= end) {
                return;
            }
            // Clipping to both bounds leaves sectors held by other items alone. If [100, 120) is
            // asked for and 105 to 109 are taken, the passes reserve 100 to 104 and then 110 to
            // 119.
            const int64_t freeStart = std::max(s, pos);
            const int64_t freeEnd = std::min(e, end);
            layout_->Reserve(freeStart, freeEnd - freeStart, tag);
            pos = freeEnd;
        }
    };
    // The buffers hand out a run per allocation (a block per file entry); runs that follow each
    // other are reserved as one item, so the layout holds a few items and the image a few
    // block streams instead of one per entry. The first anchor keeps an item of its own.
    for (fs::IBlockBuffer* buffer : {map->GetBuffer(), map->GetContent()}) {
        // -1 for both ends means that no run is pending; reserve then gets an empty range and does
        // nothing, so the flushes below need no test.
        int64_t runStart = -1;
        int64_t runEnd = -1;
        for (auto e = buffer->Enumerate(fs::kBlockInUse); e->IsValid(); e->Next()) {
            const int64_t start = e->GetFirst();
            const int64_t end = start + e->GetCount();
            if (start == anchor) {
                reserve(runStart, runEnd, kTagData);
                reserve(start, end, kTagDescriptor);
                // Clearing the run keeps the blocks right behind the anchor from being joined to
                // its item.
                runStart = runEnd = -1;
            } else if (start == runEnd) {
                runEnd = end;
            } else {
                reserve(runStart, runEnd, kTagData);
                runStart = start;
                runEnd = end;
            }
        }
        // The last run has no successor that would flush it.
        reserve(runStart, runEnd, kTagData);
    }
}

void CISOVolume::ReportEntryFailure(const std::u16string& path, bool noSpace) {
    ReportFailure(u"The UDF entry of \"" + path + u"\" could not be created; the build stops.",
                  noSpace ? kNoSpace : kUnknownError);
}

// Gives one name for each node, at the node's index; BuildUdfTree relies on that pairing. Names of
// up to 254 encoded bytes pass unchanged, longer ones are replaced by a candidate that no earlier
// long name of the same directory has taken.
std::vector<std::u16string> CISOVolume::UdfNamesOf(const std::vector<vorx::Ref<CISONode>>& nodes) {
    std::vector<std::u16string> names;
    std::set<std::u16string> shortened;
    for (const auto& node : nodes) {
        const auto text = vorx::Ref<vorx::IString>::adopt(node->GetName());
        std::u16string name = textOf(text.get());
        const int32_t compression = node->GetNodeValue();
        const int32_t length = encodedLength(name.size(), compression);
        if (length > 254) {
            std::u16string candidate;
            for (uint32_t counter = 0;; ++counter) {
                // A name of exactly 255 bytes is first tried as it stands. It goes to ShortenName
                // from counter 1 on, and only if an earlier long name took the same text; longer
                // names go there from counter 0.
                if (length == 255 && counter == 0) {
                    candidate = name;
                } else {
                    char16_t buffer[300] = {};
                    const int32_t n = ShortenName(name.c_str(), static_cast<int32_t>(name.size()),
                                                  compression, counter, buffer);
                    // A negative result is taken as length 0, since the cast to size_t would turn
                    // it into a huge one.
                    candidate.assign(buffer, static_cast<size_t>(std::max(n, 0)));
                }
                // insert reports whether the candidate was new, so the test and the registration
                // are one step; a repeated candidate raises the counter and tries again.
                if (shortened.insert(candidate).second) {
                    break;
                }
            }
            name = candidate;
        }
        names.push_back(std::move(name));
    }
    return names;
}

// Plans the volume, then walks the node tree breadth first and creates an entry for each directory
// and file. File entries get names and times here but no extents, because the data has no sectors
// yet; PlaceUdfStructures adds those. False means the build must stop, and failures of single
// entries are reported as well.
bool CISOVolume::BuildUdfTree() {
    CVolumeBuilder& builder = *udfSpace_->builder;
    // Has to come before the plan, which lays its areas out in this same map.
    MarkPlacedItems();
    const int32_t revision = GetUdfRevision();
    try {
        builder.setRevision(static_cast<uint16_t>(revision));
        fs::udf::VolumeLayout plan;
        plan.root = udfSpace_->map.get();
        plan.volumePosition = startSector_;
        // The offset is put together from two 32-bit halves. The cast of the low half to uint32_t
        // stops a negative int32_t from being sign-extended over the high half: high 1 and low 16
        // give 0x100000010.
        plan.partitionOffset = static_cast<int64_t>(
            (static_cast<uint64_t>(static_cast<uint32_t>(partitionOffsetHigh_)) << 32) |
            static_cast<uint32_t>(firstDataSector_));
        plan.predecessorLocation = predecessorLocation_;
        plan.reserved = 1000;
        plan.alignment = udfAllocationUnit_;
        plan.domainFlags = 1;
        plan.options = fs::udf::kPlanRequired;
        plan.partitionKind =
            revision >= 0x0250 ? "METADATA+PHYSICAL PARTITION" : "PHYSICAL PARTITION";
        builder.plan(plan);
        builder.setLabel(textOf(label_.get()), static_cast<uint8_t>(labelCompressionId_));
    } catch (const fs::CException&) {
        return false;
    }
    // Stays 0 when the volume area has no child of the name looked for below.
    udfDescriptorSetSector_ = 0;
    for (const auto& child : builder.area(CVolumeBuilder::kVolumeArea)->GetChildren()) {
        if (std::string_view(child->GetName()) == "VOLDESCSEQ") {
            udfDescriptorSetSector_ = CVolumeBuilder::absoluteBlock(child.get(), 0);
        }
    }

    struct Entry {
        vorx::Ref<vorx::IDirectory> node;
        // The raw pointer is what the loop works with; owned is set for directories created here
        // and null for the root, which belongs to the builder. Moving an Entry moves the
        // unique_ptr but not the object, so the raw pointer stays good.
        fs::udf::IDirectory* directory;
        std::unique_ptr<fs::udf::IDirectory> owned;
        LocationRecord location;
        std::u16string path;
    };
    std::deque<Entry> queue;
    queue.push_back({root_, builder.rootDirectory(), nullptr, builder.rootLocation(), u""});
    while (!queue.empty()) {
        // Moved out before pop_front, which destroys the queue's element.
        Entry d = std::move(queue.front());
        queue.pop_front();
        auto children = vorx::Ref<vorx::IEnum>::adopt(d.node->Enumerate(vorx::kEnumAll));
        std::vector<vorx::Ref<CISONode>> nodes;
        while (children && children->HasMore()) {
            auto child = vorx::Ref<vorx::IInterface>::adopt(children->Next(vorx::kIdNode));
            auto node = CISONode::queryObject<CISONode>(child.get(), kIdNodeObject);
            // Children that are not CISONode objects are dropped before the names are made, so
            // nodes and names keep the same indexes.
            if (node) {
                nodes.push_back(node);
            }
        }
        const std::vector<std::u16string> names = UdfNamesOf(nodes);
        for (size_t i = 0; i < nodes.size(); ++i) {
            CISONode* node = nodes[i].get();
            // Children of the root get no leading slash: "a", then "a/b". The path serves the
            // failure messages.
            const std::u16string path = d.path.empty() ? names[i] : d.path + u"/" + names[i];
            try {
                const fs::udf::Timestamp date0 = UdfTimestampOf(node->GetDate(0));
                const fs::udf::Timestamp date1 = UdfTimestampOf(node->GetDate(1));
                LocationRecord where;
                builder.allocateBlocks(builder.dirAreaIndex(), CISOVolume::kSectorSize, where, -1,
                                       true);
                // The block number is the link between the two passes: PlaceUdfStructures reopens
                // a file's entry by this tag, so the tag must stay untouched until then.
                node->SetTag(static_cast<int32_t>(where.block));
                auto compression = static_cast<uint8_t>(node->GetNodeValue());
                auto asDirectory = CISONode::queryObject<CISODirectory>(
                    static_cast<vorx::IUDFNode*>(node), kIdDirectoryObject);
                if (asDirectory) {
                    std::unique_ptr<fs::udf::IDirectory> sub = builder.createDirectory();
                    sub->open(where.partition, where.block, fs::udf::kOpenCreate);
                    // The new directory is tied to its parent from both sides: here it learns the
                    // parent's block, partition and unique id, and below the parent gets a record
                    // that points to it.
                    sub->setParentIcb(d.location.block, d.location.partition,
                                      d.directory->getUniqueId());
                    d.directory->addDirectory({names[i], static_cast<int16_t>(where.partition),
                                               where.block, sub->getUniqueId(), compression,
                                               false});
                    sub->setModificationTime(date0);
                    sub->setAttributeTime(date1);
                    if (auto* extended = dynamic_cast<fs::udf::IExtendedFile*>(sub.get())) {
                        extended->setCreationTime(date1);
                    }
                    // Taken before std::move empties sub. The directory stays open in the queue,
                    // because its own children still have to be added to it.
                    fs::udf::IDirectory* raw = sub.get();
                    queue.push_back(
                        {vorx::Ref<vorx::IDirectory>::share(asDirectory->directoryView()), raw,
                         std::move(sub), where, path});
                } else {
                    std::unique_ptr<fs::udf::IFile> file = builder.createFile();
                    file->open(where.partition, where.block, fs::udf::kOpenCreate);
                    d.directory->addFile({names[i], static_cast<int16_t>(where.partition),
                                          where.block, file->getUniqueId(), compression, false});
                    file->setModificationTime(date0);
                    file->setAttributeTime(date1);
                    if (auto* extended = dynamic_cast<fs::udf::IExtendedFile*>(file.get())) {
                        extended->setCreationTime(date1);
                    }
                    // Closed without being finished: finishAndClose follows in PlaceUdfStructures
                    // once the extents are known.
                    file->close();
                    progress_ += progressPerFile_;
                }
            } catch (const fs::CException& e) {
                // Leaving the rest of the tree out would make an image that silently lacks
                // files: the build stops and says which entry failed.
                ReportEntryFailure(path, dynamic_cast<const fs::CNotEnoughSpace*>(&e) != nullptr);
                return false;
            }
        }
        if (feedback_) {
            feedback_->Progress(kProgressKind, static_cast<int32_t>(std::min(progress_, 100.0)));
        }
        // The directory's children are now in its record list, so it can be finished. The root has
        // no owned pointer and is not closed here.
        if (d.owned) {
            try {
                d.owned->finishAndClose();
            } catch (const fs::CException& e) {
                ReportEntryFailure(d.path, dynamic_cast<const fs::CNotEnoughSpace*>(&e) != nullptr);
                return false;
            }
        }
    }
    bool prepared = false;
    try {
        prepared = builder.prepare();
    } catch (const fs::CException&) {
        return false;
    }
    // The blocks are reserved only after prepare has succeeded, and before this method returns, so
    // the caller can go on to place file data around them.
    if (prepared) {
        ReserveUdfAreas();
    }
    return prepared;
}

// The second half of the build, to be called when the files have their sectors. It writes the
// extents into the entries, sets the partition's bounds, lets the builder finish, and then covers
// the layout's reserved items and remaining gaps with streams over the map's blocks.
bool CISOVolume::PlaceUdfStructures() {
    CVolumeBuilder& builder = *udfSpace_->builder;
    CLayoutArea* map = udfSpace_->map.get();
    // The file data was placed after the first marking and has to be known before the builder
    // allocates further blocks.
    MarkPlacedItems();
    if (difSector_ > 0) {
        CIdentifierText marker;
        char text[65] = {};
        if (marker.MakeDescriptionTag(text, sizeof text, difSector_)) {
            try {
                builder.setImplementationUse(reinterpret_cast<const uint8_t*>(text),
                                             std::char_traits<char>::length(text));
            } catch (const fs::CException&) {
                return false;
            }
        }
    }
    // With a metadata partition the file data lies in an area apart from the directories;
    // otherwise both share one, and extents are counted from its start.
    const int32_t areaIndex = builder.usesMetadataPartition() ? CVolumeBuilder::kFileArea
                                                              : CVolumeBuilder::kDirectoryArea;
    const int64_t areaStart = CVolumeBuilder::absoluteBlock(builder.area(areaIndex), 0);
    int64_t high = builder.partitionBase(areaIndex);
    int64_t low = areaStart;
    const uint64_t maxExtent = builder.maxExtentLength();
    bool complete = true;
    for (const auto& directory : directories_) {
        int64_t files = 0;
        auto children = vorx::Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumFiles));
        while (complete && children && children->HasMore()) {
            auto child = vorx::Ref<vorx::IInterface>::adopt(children->Next(vorx::kIdNode));
            auto file = CISONode::queryObject<CISOFile>(child.get(), kIdFileObject);
            // Counted before the checks, so that files skipped below still move the progress on.
            ++files;
            // A file without a sector or without a tag from BuildUdfTree has nothing to connect.
            if (!file || file->GetSector() < 0 || file->GetTag() < 0) {
                continue;
            }
            const int64_t sector = file->GetSector();
            try {
                std::unique_ptr<fs::udf::IFile> entry = builder.createFile();
                entry->open(builder.dirAreaIndex(), static_cast<uint64_t>(file->GetTag()), 0x20);
                uint64_t remaining = file->GetSize();
                // Extents hold blocks relative to the area: sector 1000 in an area that starts at
                // 288 is block 712.
                uint64_t block = static_cast<uint64_t>(sector - areaStart);
                while (remaining > 0) {
                    const uint64_t length = std::min(remaining, maxExtent);
                    entry->addExtent(areaIndex, block, length);
                    // Rounded up to whole blocks: with 2048-byte blocks an extent of 5000 bytes
                    // moves on by 3. A file of size 0 skips the loop and is finished without an
                    // extent.
                    block += (length + builder.blockSize() - 1) / builder.blockSize();
                    remaining -= length;
                }
                // low and high gather the sector range the partition must cover; high is
                // exclusive.
                high = std::max(high, sector + static_cast<int64_t>(entry->getBlockCount()));
                if (low >= 0) {
                    low = std::min(low, sector);
                }
                entry->finishAndClose();
            } catch (const fs::CException&) {
                complete = false;
            }
        }
        progress_ += static_cast<double>(files) * progressPerFile_;
        if (feedback_) {
            feedback_->Progress(kProgressKind, static_cast<int32_t>(std::min(progress_, 100.0)));
        }
        if (!complete) {
            break;
        }
    }
    // Takes in an extra structure; a sector of 0 or less stands for one that is not there.
    auto widen = [&](int64_t sector, int64_t length) {
        if (sector > 0) {
            low = std::min(low, sector);
            high = std::max(high, sector + length);
        }
    };
    widen(descriptorCopySector_, descriptorCopyLength_);
    widen(difSector_, difLength_);
    if ((flags_ & 0x1E00) && !(flags_ & (kUdf102 | kUdf150)) && udfAllocationUnit_ > 0) {
        // The start goes down to a whole allocation unit, but never onto the first anchor:
        // a partition that holds an anchor block is refused by readers ("Partition Space
        // overlaps"). When the unit's start would reach back over the anchor and nothing of the
        // partition lies at or below it, the partition begins right after the anchor.
        const int64_t anchor = startSector_ + kFirstAnchor;
        // With the volume at sector 0 the anchor is 256. Unit 32 and low 290 give 288; unit 64 and
        // low 270 would give 256, so the partition starts at 257; unit 32 and low 200 give 192,
        // since the partition already begins below the anchor.
        const int64_t rounded = low / udfAllocationUnit_ * udfAllocationUnit_;
        low = (rounded <= anchor && low > anchor) ? anchor + 1 : rounded;
    }
    // The bounds must be set before finish, and they depend on the file sectors gathered above.
    builder.setPartitionStart(low);
    builder.setPartitionEnd(high);
    if (!complete) {
        return false;
    }
    try {
        builder.finish();
    } catch (const fs::CException&) {
        return false;
    }
    fs::IBlockBuffer* blocks = map->GetBuffer();
    auto blockStream = [&](int64_t start, int64_t count) {
        // The holder is passed along as the stream's owner, because the stream reads from a buffer
        // that lives inside it.
        auto stream = CBlockBufferStream::Create(blocks, start, count, udfSpace_.get());
        return vorx::Ref<vorx::IReadStream>::adopt(
            engine_->CreateBlockStreamReader(stream.get(), 256, nullptr));
    };
    // Items reserved by ReserveUdfAreas have a place but no stream yet; here they get one that
    // reads their blocks from the map.
    for (int32_t i = 0; i < layout_->GetItemCount(); ++i) {
        if (layout_->IsItemReserved(i)) {
            const int64_t start = layout_->GetItemStart(i);
            auto stream = blockStream(start, layout_->GetItemSectors(i));
            if (!stream || !layout_->SetItemStream(stream.get(), start)) {
                return false;
            }
        }
    }
    // Index 0 is asked for on each pass because a filled range leaves the free list and the next
    // one moves up; the loop ends through this.
    while (layout_->GetFreeRangeCount() > 0) {
        const int64_t start = layout_->GetFreeRangeStart(0);
        const int64_t length = layout_->GetFreeRangeLength(0);
        // The open range cannot be filled up, so it gets a stream just as far as the map's last
        // block in use, or none if nothing lies beyond its start, and the loop is left.
        if (length == CSectorLayout::kOpen) {
            const int64_t end = blocks->FindEnd(fs::kBlockInUse, fs::kNoBlock, fs::kNoBlock);
            if (end > start) {
                auto stream = blockStream(start, end - start);
                if (!stream || !layout_->PlaceAt(stream.get(), start, kTagData)) {
                    return false;
                }
            }
            break;
        }
        auto stream = blockStream(start, length);
        if (!stream || !layout_->PlaceAt(stream.get(), start, kTagData)) {
            return false;
        }
    }
    return true;
}

// Builds a separate one-file directory tree with a notice for systems that cannot read UDF. False
// means the file could not be added; the root and the stream are set even then.
bool CISOVolume::MakeReadmeRoot() {
    static const char kReadme[] =
        "This disc only contains an UDF file-system. You need an operating system that "
        "supports the UDF file-system to access the files on this disc.";
    // The size includes the terminating zero, which therefore becomes the last byte of the file:
    // 140 characters and 1.
    static_assert(sizeof kReadme == 141);
    readmeRoot_.reset();
    readmeStream_.reset();
    CISODirectory* root = isXA() ? new CXADirectory(this) : new CISODirectory(this);
    // adopt takes over the reference the new object starts with, so no Release is needed here.
    readmeRoot_ = vorx::Ref<vorx::IDirectory>::adopt(root->directoryView());
    readmeStream_ = vorx::Ref<vorx::IReadStream>::adopt(
        engine_->CreateMemoryStream(kReadme, sizeof kReadme, nullptr));
    auto name = vorx::Ref<vorx::IString>::adopt(engine_->CreateStringA("README.TXT", 10));
    auto file =
        vorx::Ref<vorx::IFile>::adopt(readmeRoot_->AddFile(name.get(), readmeStream_.get()));
    return static_cast<bool>(file);
}
