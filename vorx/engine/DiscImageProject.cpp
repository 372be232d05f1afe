/*
 * Offers an existing disc image as a project that can be written. SetSourceFile and
 * SetSourceStream pass a candidate through checkImage and keep it in source_ only if it is
 * accepted; CreateDiscImage then wraps that stream as one track in one session. The object serves
 * as its own component and as its own finalize policy and setting, so those getters hand out
 * further references to it. A source must be set before an image can be created.
 */
#include "vorx/engine/DiscImageProject.h"

#include <cstring>

#include "vorx/Component.h"
#include "vorx/DiscTypes.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataNode.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/SessionedDiscImage.h"

namespace vorx::engine {
namespace {

constexpr uint64_t kBlock = 2048;
// The volume recognition sequence: ISO 9660 at block 16, UDF's extended area from block 16 on.
constexpr uint64_t kFirstDescriptor = 16;
// Blocks 16 to 19 are examined, so other descriptors may come before the one that is recognised.
constexpr int kDescriptorsLookedAt = 4;

}  // namespace

CDiscImageProject_Impl::CDiscImageProject_Impl(IManager* manager)
    : manager_(Ref<IManager>::share(manager)) {}

CDiscImageProject_Impl* CDiscImageProject_Impl::create(IManager* manager) {
    return manager ? new CDiscImageProject_Impl(manager) : nullptr;
}

int32_t CDiscImageProject_Impl::AddRef() {
    return count_.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The release half of the ordering makes each thread's earlier writes visible to the one that
// drops the last reference, and the acquire half lets that thread see them before it deletes the
// object.
int32_t CDiscImageProject_Impl::Release() {
    const int32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

bool CDiscImageProject_Impl::QueryInterface(int32_t id, void** out) {
    switch (id) {
        case kIdInterface:
        case kIdProject:
            *out = static_cast<IProject*>(this);
            break;
        case kIdDiscImageComponent:
            *out = static_cast<IDiscImageComponent*>(this);
            break;
        case kIdDiscImageSource:
            *out = static_cast<IDiscImageSource*>(this);
            break;
        case kIdCopySource:
            *out = static_cast<ICopySource*>(this);
            break;
        case kIdFinalizeSetting:
            *out = static_cast<IFinalizeSetting*>(this);
            break;
        case kIdFinalizePolicy:
            *out = static_cast<IFinalizePolicy*>(this);
            break;
        default:
            // Negative ids give the IProject base, while unknown ids from 0 up are refused and set
            // out to null.
            if (id >= 0) {
                *out = nullptr;
                return false;
            }
            *out = static_cast<IProject*>(this);
    }
    AddRef();
    return true;
}

IInterface* CDiscImageProject_Impl::GetComponent(const char* name) {
    if (!name || std::strcmp(name, "DiscImage") != 0) {
        return nullptr;
    }
    AddRef();
    return static_cast<IDiscImageComponent*>(this);
}

IFinalizePolicy* CDiscImageProject_Impl::GetFinalizePolicy() {
    AddRef();
    return this;
}

IFinalizeSetting* CDiscImageProject_Impl::GetFinalizeSetting() {
    AddRef();
    return this;
}

bool CDiscImageProject_Impl::checkImage(IReadStream* stream, const std::u16string& name) {
    const uint64_t size = stream->GetSize();
    // The smallest image accepted has 17 blocks, 34816 bytes, so that block 16 exists. The stream
    // is rewound because the skip below counts from its start.
    if (size % kBlock != 0 || size < (kFirstDescriptor + 1) * kBlock || !stream->Rewind()) {
        reportMessage(manager_.get(), kMessageFailure,
                      u"Not an image of whole 2048-byte blocks: " + name);
        return false;
    }
    bool found = false;
    uint8_t block[kBlock];
    if (stream->Skip(static_cast<uint32_t>(kFirstDescriptor * kBlock))) {
        // A failed read ends the search without an error of its own: an image of just 17 blocks
        // gets one look.
        for (int i = 0; i < kDescriptorsLookedAt && !found && stream->ReadExact(block, kBlock);
             ++i) {
            // Byte 0 of a descriptor is its type; the five-letter identifier follows it.
            const std::string id(reinterpret_cast<const char*>(block) + 1, 5);
            found = id == "CD001" || id == "BEA01" || id == "NSR02" || id == "NSR03";
        }
    }
    // Done whether or not a volume was found, as the check has moved the stream forward.
    stream->Rewind();
    if (!found) {
        reportMessage(manager_.get(), kMessageFailure, u"No ISO 9660 or UDF volume in: " + name);
    }
    return found;
}

bool CDiscImageProject_Impl::SetSourceFile(IString* locator) {
    const std::u16string text = wideOf(locator);
    const std::string path = localPathOf(text);
    auto file = Ref<IReadStream>::adopt(path.empty() ? nullptr : createFileReadStream(path));
    if (!file) {
        reportMessage(manager_.get(), kMessageFileError, u"The image cannot be opened: " + text);
        return false;
    }
    if (!checkImage(file.get(), text)) {
        return false;
    }
    // Reached only after both checks, so a failed call leaves the former source and its text in
    // place.
    source_ = file;
    sourceText_ = text;
    return true;
}

bool CDiscImageProject_Impl::SetSourceStream(IReadStream* stream) {
    // A null stream fails without a message, whereas a rejected one has been reported by
    // checkImage.
    if (!stream || !checkImage(stream, u"stream:")) {
        return false;
    }
    // The stream belongs to the caller, so a reference is added here; the file stream above was
    // created for the project and is adopted.
    source_ = Ref<IReadStream>::share(stream);
    sourceText_ = u"stream:";
    return true;
}

IString* CDiscImageProject_Impl::GetSourceText() {
    return makeWideText(sourceText_.c_str(), static_cast<int32_t>(sourceText_.size()));
}

int64_t CDiscImageProject_Impl::estimatedBytes() {
    return source_ ? static_cast<int64_t>(source_->GetSize()) : 0;
}

// Only the type decides; the second argument is ignored.
bool CDiscImageProject_Impl::suitsDiscType(int32_t discType, bool) {
    return isDiscTypeWriteable(discType);
}

ISessionedDiscImage* CDiscImageProject_Impl::CreateDiscImage(const DiscImageTarget& target) {
    if (!source_) {
        reportMessage(manager_.get(), kMessageFailure, u"The project has no image to write.");
        return nullptr;
    }
    DiscTrackInfo info;
    // The division leaves no remainder, since checkImage accepts only whole blocks.
    info.blocks = static_cast<int64_t>(source_->GetSize() / kBlock);
    // A capacity of 0 or less skips the check. With start 1000, 5000 blocks and capacity 5500, the
    // end at 6000 is too far, and the message names 4500 blocks as the room left.
    if (target.capacityBlocks > 0 && target.startBlock + info.blocks > target.capacityBlocks) {
        reportMessage(manager_.get(), kMessageCapacityExceeded,
                      u"The image needs " + utf16Of(std::to_string(info.blocks)) +
                          u" blocks, the target holds " +
                          utf16Of(std::to_string(target.capacityBlocks - target.startBlock)) +
                          u".");
        return nullptr;
    }
    auto image = Ref<CSessionedDiscImage_Impl>::adopt(
        new CSessionedDiscImage_Impl(target.discType, target.closeDisc || finalize_ == 1, 1));
    auto session =
        Ref<CDiscImageSession_Impl>::adopt(new CDiscImageSession_Impl(target.startBlock, false));
    // The track's function captures its own reference, so the image can still be read after the
    // project is released or given another source.
    Ref<IReadStream> source = source_;
    session->addTrack(
        Ref<IDiscImageTrack>::adopt(new CDiscImageTrack_Impl(info, [source]() -> IReadStream* {
            // Each call hands out the same stream, rewound, with one more reference for the
            // receiver. Two readers would therefore disturb each other's position. A failed rewind
            // gives null.
            return source->Rewind() ? Ref<IReadStream>(source).detach() : nullptr;
        })));
    image->addSession(session);
    return image.detach();
}

}  // namespace vorx::engine
