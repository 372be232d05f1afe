/*
 * Decides from plain numbers what the video-CD page may do, keeping nothing between calls.
 * buttonStates and planMove judge a selection by its first and last entry, so they need it in
 * ascending order, and an empty one yields the default result. checkLeaveForward collects the
 * messages and the verdict for the page to act on.
 */
#include "kelvad/videocd/MovieListRules.h"

#include <algorithm>

#include "vanto/core/StringLocalizer.h"

namespace movielist {

namespace {

std::u16string localized(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

// The search resumes behind the inserted value, so a value that contains the field is not replaced
// again.
void replaceAll(std::u16string& text, const std::u16string& field, const std::u16string& value) {
    for (std::size_t at = text.find(field); at != std::u16string::npos;
         at = text.find(field, at + value.size())) {
        text.replace(at, field.size(), value);
    }
}

}  // namespace

SButtonStates buttonStates(const std::vector<int>& selected, int count) {
    SButtonStates states;
    if (selected.empty()) {
        return states;
    }
    const int first = selected.front();
    const int last = selected.back();
    states.remove = true;
    states.moveUp = first > 0;
    states.moveDown = last < count - 1;
    states.play = first == last;
    return states;
}

// Moving down starts with the last row, so no row lands on a selected one that has yet to move.
// With 5 rows and {1, 2} selected, distance 3 becomes min(3, 5 - 2 - 1) = 2 with order {2, 1}, and
// -3 becomes -1 with order {1, 2}.
SMovePlan planMove(const std::vector<int>& selected, int count, int distance) {
    SMovePlan plan;
    if (selected.empty()) {
        return plan;
    }
    const int first = selected.front();
    const int last = selected.back();
    if (distance < 1) {
        plan.distance = -std::min(-distance, first);
        plan.order = selected;
    } else {
        plan.distance = std::min(distance, count - last - 1);
        plan.order.assign(selected.rbegin(), selected.rend());
    }
    if (plan.distance == 0) {
        plan.order.clear();
    }
    return plan;
}

SLeaveVerdict checkLeaveForward(const SLeaveFacts& facts) {
    SLeaveVerdict verdict;
    if (facts.titleLength > static_cast<std::size_t>(kMaxTitleLength)) {
        std::u16string text =
            localized(u"CMovieListDlg.TitleTooLong",
                      u"The title is longer than %NUM% characters. It will be shortened to %NUM% "
                      u"characters.");
        replaceAll(text, u"%NUM%", vanto::String::fromInt(kMaxTitleLength).toStdU16String());
        verdict.messages.push_back({std::move(text), kIconInformation});
    }
    const auto refuse = [&](std::u16string text) {
        verdict.messages.push_back({std::move(text), kIconExclamation});
        verdict.mayLeave = false;
        return verdict;
    };
    if (facts.movies == 0) {
        return refuse(localized(u"CMovieListDlg.EmptyPlaylist",
                                u"Please add at least one movie to the playlist"));
    }
    if (facts.movies > kMaxMovies) {
        return refuse(localized(u"CMovieListDlg.PlaylistTooManyItems",
                                u"%CONTENTTYPE%s cannot contain more than 98 tracks."));
    }
    // A project that exactly fills the disc passes; a capacity of 0 refuses as soon as one sector
    // is needed.
    if (facts.neededSectors > facts.capacitySectors) {
        return refuse(localized(u"CMovieListDlg.TooMuch",
                                u"Please remove some movies. There is not enough space."));
    }
    return verdict;
}

// The letter a followed by one surrogate pair is three units and counts as 2.
std::size_t characterCount(const std::u16string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char16_t unit) {
        // A low surrogate completes the character its high surrogate began.
        return unit < 0xDC00 || unit > 0xDFFF;
    }));
}

}  // namespace movielist
