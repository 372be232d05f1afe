#pragma once
// A small engine simple-video project for the page's tests: the "SimpleVideo" track list
// (title, items, insert, remove, move) and the project's totals over the same movies. The
// test names the movies the engine can read (path -> playing time and size); any other file
// is refused as the engine refuses a file that is no MPEG program stream. The needed sectors
// are the movies' bytes in 2048-byte sectors plus a fixed allowance unless the test sets them.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kelvad/enginetexts/EngineTexts.h"
#include "vorx/Video.h"

namespace videocdtest {

struct SFakeMovie {
    double seconds = 0;
    std::int64_t bytes = 0;
};

class CFakeVideoItem
    : public vorx::CInterface_Impl<vorx::ISimpleVideoItem, vorx::kIdSimpleVideoItem> {
public:
    CFakeVideoItem(std::u16string url, SFakeMovie movie) : m_url(std::move(url)), m_movie(movie) {}
    vorx::IString* GetUrlText() override { return makeEngineUrl(m_url); }
    double GetDuration() override { return m_movie.seconds; }
    std::int64_t GetSize() override { return m_movie.bytes; }

private:
    std::u16string m_url;
    SFakeMovie m_movie;
};

// What the list and the project share.
struct SFakeVideoState {
    std::map<std::u16string, SFakeMovie> readable;
    std::vector<vorx::Ref<vorx::ISimpleVideoItem>> items;
    std::u16string title;
    std::optional<std::int64_t> neededSectors;
    // Every url the engine was asked to insert, in order.
    std::vector<std::u16string> inserted;
};

class CFakeVideoComponent
    : public vorx::CInterface_Impl<vorx::ISimpleVideoComponent, vorx::kIdSimpleVideoComponent> {
public:
    explicit CFakeVideoComponent(std::shared_ptr<SFakeVideoState> state)
        : m_state(std::move(state)) {}

    vorx::IVideoCDOptions* GetOptions() override { return nullptr; }
    vorx::IString* GetTitle() override { return makeEngineUrl(m_state->title); }
    void SetTitle(vorx::IString* title) override { m_state->title = engineTextOf(title); }
    std::int32_t GetItemCount() override {
        return static_cast<std::int32_t>(m_state->items.size());
    }
    vorx::ISimpleVideoItem* GetItem(std::int32_t index) override {
        if (index < 0 || index >= GetItemCount()) {
            return nullptr;
        }
        return vorx::Ref<vorx::ISimpleVideoItem>(m_state->items[static_cast<std::size_t>(index)])
            .detach();
    }
    vorx::ISimpleVideoItem* InsertItem(std::int32_t position, vorx::IInterface* url) override {
        const auto text = vorx::query<vorx::IString>(url, vorx::kIdString);
        const std::u16string locator = engineTextOf(text.get());
        m_state->inserted.push_back(locator);
        const auto found = m_state->readable.find(engineUrlText(locator));
        if (found == m_state->readable.end()) {
            return nullptr;
        }
        auto item =
            vorx::Ref<vorx::ISimpleVideoItem>::adopt(new CFakeVideoItem(locator, found->second));
        const std::size_t at = position < 0 || position > GetItemCount()
                                   ? m_state->items.size()
                                   : static_cast<std::size_t>(position);
        m_state->items.insert(m_state->items.begin() + static_cast<std::ptrdiff_t>(at), item);
        return item.detach();
    }
    bool RemoveItem(vorx::ISimpleVideoItem* item) override {
        auto& items = m_state->items;
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const auto& held) { return held.get() == item; });
        if (found == items.end()) {
            return false;
        }
        items.erase(found);
        return true;
    }
    bool MoveItem(std::int32_t from, std::int32_t to) override {
        auto& items = m_state->items;
        if (from < 0 || from >= GetItemCount() || to < 0 || to >= GetItemCount()) {
            return false;
        }
        auto moved = items[static_cast<std::size_t>(from)];
        items.erase(items.begin() + from);
        items.insert(items.begin() + to, moved);
        return true;
    }

private:
    std::shared_ptr<SFakeVideoState> m_state;
};

class CFakeVideoProject
    : public vorx::CInterface_Impl<vorx::ISimpleVideoProject, vorx::kIdSimpleVideoProject> {
public:
    // The file-system track and the gaps of a disc without movies.
    static constexpr std::int64_t kAllowance = 600;

    explicit CFakeVideoProject(std::shared_ptr<SFakeVideoState> state)
        : m_state(std::move(state)) {}

    std::int64_t GetNeededSectors() override {
        return m_state->neededSectors ? *m_state->neededSectors
                                      : (GetSizeInBytes() + 2047) / 2048 + kAllowance;
    }
    std::int64_t GetSizeInBytes() override {
        std::int64_t bytes = 0;
        for (const auto& item : m_state->items) {
            bytes += item->GetSize();
        }
        return bytes;
    }
    double GetDuration() override {
        double seconds = 0;
        for (const auto& item : m_state->items) {
            seconds += item->GetDuration();
        }
        return seconds;
    }

private:
    std::shared_ptr<SFakeVideoState> m_state;
};

}  // namespace videocdtest
