#pragma once
// What is on the disc project the user worked on, as the cover editor imports it into a cover:
// the content's kind and titles and one item per track, file, movie or backup rule. The host
// program implements it; the cover editor reads it on the GUI thread while the provider lives.

#include <cstdint>
#include <string>

class wxBitmap;

namespace ced {

class IContentProvider {
public:
    virtual ~IContentProvider() = default;

    // 0 audio, 1 data, 2 video, 3 backup, 4 mixed; the editor takes any other value as 1.
    virtual int getContentType() const = 0;
    // The project's name as the content page shows it (the project's content-type text).
    virtual const std::u16string& getProjectName() const = 0;
    // Used when not empty.
    virtual const std::u16string& getTitle() const = 0;
    virtual const std::u16string& getSubtitle() const = 0;

    // Items 0 to getItemCount() - 1; indexes are not checked.
    virtual int getItemCount() const = 0;
    virtual int getItemKind(int index) const = 0;
    // Used when not empty.
    virtual const std::u16string& getItemTitle(int index) const = 0;
    // The item's file or location (may be empty).
    virtual const std::u16string& getItemFile(int index) const = 0;
    // Used when not empty.
    virtual const std::u16string& getItemDisplayName(int index) const = 0;
    // Seconds; used when above 0.
    virtual double getItemDuration(int index) const = 0;
    // Bytes; when not above 0 the editor takes the file's size when the file exists.
    virtual std::int64_t getItemSize(int index) const = 0;
    // The item's thumbnail, or null.
    virtual const wxBitmap* getItemBitmap(int index) const = 0;
};

}  // namespace ced
