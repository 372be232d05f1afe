#pragma once
// One movie of a simple-video project: the MPEG program stream's locator, its local path,
// playing time and size, measured once when the movie joins the project.

#include <cstdint>
#include <string>

#include "vorx/Objects.h"
#include "vorx/Video.h"

namespace vorx::engine {

// The local path (UTF-8) of a movie's locator: an engine text or a stream locator holding a
// "file://" locator or an absolute path; "" for anything else.
std::string moviePathOf(IInterface* url);

class CSimpleVideoItem_Impl final
    : public CSharedObject_Impl<ISimpleVideoItem, kIdSimpleVideoItem> {
public:
    // The movie of url with one reference; none when the file cannot be read or is no MPEG
    // program stream (an elementary stream or another container is refused).
    static CSimpleVideoItem_Impl* create(IInterface* url);

    IString* GetUrlText() override { return Ref<IString>(text_).detach(); }
    double GetDuration() override { return duration_; }
    int64_t GetSize() override { return size_; }

    const std::string& path() const { return path_; }
    // The picture follows the 25 Hz (PAL) norm.
    bool pal() const { return pal_; }

private:
    CSimpleVideoItem_Impl(Ref<IString> text, std::string path, double duration, int64_t size,
                          bool pal);
    ~CSimpleVideoItem_Impl() override = default;

    const Ref<IString> text_;
    const std::string path_;
    const double duration_;
    const int64_t size_;
    const bool pal_;
};

}  // namespace vorx::engine
