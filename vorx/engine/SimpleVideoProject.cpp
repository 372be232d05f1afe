/*
 * Keeps an ordered list of probed movies with a title and an options object, and turns them into
 * totals and a disc image on request. Callers edit the list through insert, remove and move;
 * sizes, durations and the standard are worked out anew at each call, so nothing has to be
 * refreshed after an edit. Items are handed out with a reference of their own, so an item stays
 * valid after it leaves the list.
 */
#include "vorx/engine/SimpleVideoProject.h"

#include <algorithm>
#include <string>

#include "vorx/DiscTypes.h"
#include "vorx/Objects.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/VideoCDImage.h"
#include "vorx/engine/VideoCDLayout.h"
#include "vorx/video/VideoCDAnalyzer.h"

namespace vorx::engine {
namespace {

constexpr int32_t kMessageTooManyTracks = -28;

}  // namespace

CSimpleVideoProject_Impl::CSimpleVideoProject_Impl(IManager* manager)
    : CEngineProject(manager, 1),
      options_(Ref<IVideoCDOptions>::adopt(video::createVideoCDOptions(VideoCDStandard::kVideoCD))),
      title_(Ref<IString>::adopt(makeNarrowText("", 0))) {}

CSimpleVideoProject_Impl* CSimpleVideoProject_Impl::create(IManager* manager) {
    return manager ? new CSimpleVideoProject_Impl(manager) : nullptr;
}

// Each case casts to its interface before the pointer becomes void*, because with several base
// classes the views can lie at different addresses in the object.
void* CSimpleVideoProject_Impl::ownView(int32_t id) {
    switch (id) {
        case kIdSimpleVideoComponent:
            return static_cast<ISimpleVideoComponent*>(this);
        case kIdSimpleVideoProject:
            return static_cast<ISimpleVideoProject*>(this);
        default:
            return nullptr;
    }
}

IInterface* CSimpleVideoProject_Impl::GetComponent(const char* name) {
    if (std::string(name ? name : "") != "SimpleVideo") {
        return nullptr;
    }
    AddRef();
    return static_cast<ISimpleVideoComponent*>(this);
}

VideoCDStandard CSimpleVideoProject_Impl::standard() {
    // Any value other than super video CD falls back to plain video CD.
    return options_->GetStandard() == int32_t(VideoCDStandard::kSuperVideoCD)
               ? VideoCDStandard::kSuperVideoCD
               : VideoCDStandard::kVideoCD;
}

void CSimpleVideoProject_Impl::SetTitle(IString* title) {
    const char16_t* text = title ? title->GetWideText() : nullptr;
    // A null title or null text is stored as an empty text, and the caller's object itself is not
    // kept.
    title_ = Ref<IString>::adopt(makeWideText(text ? text : u"", -1));
}

ISimpleVideoItem* CSimpleVideoProject_Impl::GetItem(int32_t index) {
    if (index < 0 || index >= GetItemCount()) {
        return nullptr;
    }
    return Ref<CSimpleVideoItem_Impl>(items_[static_cast<size_t>(index)]).detach();
}

ISimpleVideoItem* CSimpleVideoProject_Impl::InsertItem(int32_t position, IInterface* url) {
    // Both -1 and a position equal to the count append; anything outside is refused before the
    // file is probed.
    if (position < -1 || position > GetItemCount()) {
        return nullptr;
    }
    if (GetItemCount() >= kVideoCDMaximumMovies) {
        reportMessage(manager_.get(), kMessageTooManyTracks, {});
        return nullptr;
    }
    auto item = Ref<CSimpleVideoItem_Impl>::adopt(CSimpleVideoItem_Impl::create(url));
    if (!item) {
        return nullptr;
    }
    const auto at = position < 0 ? items_.end() : items_.begin() + position;
    // The list takes a copy of the reference; detach() then passes the first one to the caller.
    items_.insert(at, item);
    return item.detach();
}

bool CSimpleVideoProject_Impl::RemoveItem(ISimpleVideoItem* item) {
    const auto found = std::find_if(items_.begin(), items_.end(), [item](const auto& held) {
        return static_cast<ISimpleVideoItem*>(held.get()) == item;
    });
    if (!item || found == items_.end()) {
        return false;
    }
    items_.erase(found);
    return true;
}

bool CSimpleVideoProject_Impl::MoveItem(int32_t from, int32_t to) {
    const int32_t count = GetItemCount();
    if (from < 0 || from >= count || to < 0 || to >= count) {
        return false;
    }
    // The target is the index after the move: with A B C D, from 0 to 2, the erase leaves B C D
    // and the insert gives B C A D. Holding the item first keeps it alive through the erase.
    Ref<CSimpleVideoItem_Impl> moving = items_[static_cast<size_t>(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(moving));
    return true;
}

// Each movie's size becomes a block count and the layout adds up the disc, while GetSizeInBytes()
// sums plain file sizes and the info files; neither figure can stand in for the other.
int64_t CSimpleVideoProject_Impl::GetNeededSectors() {
    std::vector<int64_t> packs;
    for (const auto& item : items_) {
        packs.push_back(movieBlocksOf(item->GetSize()));
    }
    return layoutVideoCD(packs).totalBlocks();
}

int64_t CSimpleVideoProject_Impl::GetSizeInBytes() {
    int64_t bytes = videoCDInfoFileBytes(standard(), GetDuration());
    for (const auto& item : items_) {
        bytes += item->GetSize();
    }
    return bytes;
}

double CSimpleVideoProject_Impl::GetDuration() {
    double seconds = 0;
    for (const auto& item : items_) {
        seconds += item->GetDuration();
    }
    return seconds;
}

bool CSimpleVideoProject_Impl::suitsDiscType(int32_t discType, bool) {
    return discTypeCategory(discType) == 0 && isDiscTypeWriteable(discType);
}

ISessionedDiscImage* CSimpleVideoProject_Impl::CreateDiscImage(const DiscImageTarget& target) {
    std::vector<VideoCDMovie> movies;
    for (const auto& item : items_) {
        movies.push_back({item->path(), item->GetDuration(), item->pal()});
    }
    const char16_t* title = title_->GetWideText();
    return buildVideoCDImage(manager_.get(), standard(), title ? title : u"", movies, target);
}

}  // namespace vorx::engine
