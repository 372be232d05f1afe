#pragma once
// Checks that the files of a VIDEO_TS folder form a consistent DVD-Video structure and computes
// the sector at which each of them must start on the disc. Sizes and positions are counted in
// 2048-byte sectors.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "vorx/Streams.h"

// Receives the diagnostic lines of the layout check.
class IInfoLogger {
public:
    virtual void Info(const std::u16string& text) = 0;
    virtual void Error(const std::u16string& text) = 0;

protected:
    virtual ~IInfoLogger() = default;
};

class CDVDVideoFolderLayout {
public:
    // File kinds of a VIDEO_TS folder.
    enum Kind : int32_t { kIfo = 0, kVob = 1, kBup = 2 };

    // Error codes of the IFO objects and of the layout.
    enum ErrorCode : int32_t {
        kErrVmgIntoTitleSet = -95,
        kErrMissing32kOffset = -96,
        kErrIfoNotZeroPadded = -97,
        kErrTitleSetNoStart = -98,
        kErrVmgTooSmall = -99,
        kErrOverlap = -101,
        kErrIfoContents = -102,
        kErrIfoUnreadable = -103,
        kErrBupMissing = -105,
        kErrNotParsed = -106,
    };

    // What one IFO file says about its set (video manager or title set).
    class CDVDIFO {
    public:
        explicit CDVDIFO(IInfoLogger* logger) : logger_(logger) {}
        virtual ~CDVDIFO() = default;

        virtual bool Parse(vorx::IReadStream* stream) = 0;
        virtual void SetBup() { hasBup_ = true; }
        virtual void ClearBup() { hasBup_ = false; }
        virtual bool HasBup() { return hasBup_; }

        void AddVobSize(int32_t part, int64_t sectors);

        int64_t streamSize() const { return streamSize_; }
        int64_t structureSize() const { return structureSize_; }
        int64_t setSize() const { return setSize_; }
        int64_t menuVobStart() const { return menuVobStart_; }
        int64_t menuVobSize() const { return menuVobSize_; }
        bool hasMenu() const { return hasMenu_; }
        const std::vector<int64_t>& titleVobSizes() const { return titleVobSizes_; }
        bool isParsed() const { return parsed_; }
        int32_t error() const { return error_; }

    protected:
        // Steps shared by both kinds: reads the first sector into first and checks the
        // identifier, the sizes and the menu VOB start.
        bool ParseCommon(vorx::IReadStream* stream, const char* identifier, const char* setSizeText,
                         std::vector<uint8_t>& first);
        bool Fail(int32_t code, const std::u16string& line);
        void Info(const std::u16string& line);

        int64_t streamSize_ = 0;
        int64_t structureSize_ = 0;
        int64_t setSize_ = 0;
        int64_t menuVobStart_ = 0;
        int64_t menuVobSize_ = 0;
        bool hasMenu_ = false;
        std::vector<int64_t> titleVobSizes_;
        bool parsed_ = false;
        bool hasBup_ = false;
        int32_t error_ = 0;
        IInfoLogger* logger_;
    };

    // The IFO of a title set (VTS_nn_0.IFO).
    class CDVDVTSIFO : public CDVDIFO {
    public:
        using CDVDIFO::CDVDIFO;
        bool Parse(vorx::IReadStream* stream) override;
        int64_t titleVobStart() const { return titleVobStart_; }

    private:
        int64_t titleVobStart_ = 0;
    };

    // The IFO of the video manager (VIDEO_TS.IFO).
    class CDVDVideoTSIFO : public CDVDIFO {
    public:
        using CDVDIFO::CDVDIFO;
        bool Parse(vorx::IReadStream* stream) override;
        int32_t titleSetCount() const { return titleSetCount_; }
        // For each title set (index 0 for title set 1) its first sector on the disc.
        const std::vector<int64_t>& titleSetStarts() const { return titleSetStarts_; }

    private:
        int32_t titleSetCount_ = 0;
        std::vector<int64_t> titleSetStarts_;
    };

    CDVDVideoFolderLayout();
    explicit CDVDVideoFolderLayout(IInfoLogger* logger);
    virtual ~CDVDVideoFolderLayout();
    CDVDVideoFolderLayout(const CDVDVideoFolderLayout&) = delete;
    CDVDVideoFolderLayout& operator=(const CDVDVideoFolderLayout&) = delete;

    // Classifies a file name of a VIDEO_TS folder: "VIDEO_TS." (any case) gives title set 0 and
    // leaves part alone; otherwise only "VTS_nn_p" with nn 01-99 and p 0-9 counts. The
    // extension (any case) must be exactly IFO, VOB or BUP. Outputs may be null.
    static bool ParseFileName(std::u16string_view name, int32_t* kind, int32_t* titleSet,
                              int32_t* part);
    // The same classification with the whole name compared without regard to case; the part
    // of a VIDEO_TS file is 0.
    static bool ParseDvdVideoName(std::u16string_view name, int32_t* kind, int32_t* titleSet,
                                  int32_t* part);

    // Parses the IFO of a title set (0 for VIDEO_TS.IFO) from a stream opened on the file.
    bool ParseIfo(int32_t titleSet, vorx::IReadStream* stream);
    bool SetBupPresent(int32_t titleSet, bool present);
    bool AddBup(int32_t titleSet) { return SetBupPresent(titleSet, true); }
    // Records a VOB's size in sectors; part 0 is the menu VOB, parts 1-9 the title VOBs.
    bool AddVobSize(int32_t titleSet, int32_t part, int64_t sectors);

    bool ComputeLayout();
    bool ValidateIfos();

    int32_t GetState() const { return state_; }
    int32_t GetError() const { return error_; }
    int64_t GetEndSector() const { return endSector_; }
    // The video manager's number of title sets when the IFOs validate, else 0. Leaves the
    // layout's state and error as they were.
    virtual int32_t GetTitleSetCount();
    // The error code of an IFO: 0 the video manager, n title set n.
    int32_t GetIfoError(int32_t titleSet) const;
    // Start sector of a file in the computed layout, -1 when it has none.
    int64_t GetStartSector(int32_t kind, int32_t titleSet, int32_t part) const;

    // The analyser as the disc file systems drive it.
    virtual bool Analyse() { return ComputeLayout(); }
    virtual int32_t GetStatus() const { return state_; }
    virtual int32_t GetErrorId() const { return error_; }
    virtual int32_t GetTitleSetError(int32_t index) const { return GetIfoError(index); }
    virtual int64_t GetOffset(int32_t kind, int32_t titleSet, int32_t part) const {
        return GetStartSector(kind, titleSet, part);
    }
    virtual int64_t GetBlockSectors() const { return endSector_; }
    // Sectors of the computed block that no file occupies (the gaps the IFOs demand); 0
    // without a computed layout.
    virtual int64_t GetReservedSectors() const;

private:
    using Key = std::tuple<int32_t, int32_t, int32_t>;  // title set, kind, part
    using Entry = std::pair<int64_t, int64_t>;          // start sector, size in sectors

    // The title set's IFO object following the title-set table rule, or null (reported).
    CDVDVTSIFO* TitleSet(int32_t titleSet);
    bool BuildLayout();
    bool LayoutFail(int32_t code, int32_t state, const std::u16string& line);
    void Info(const std::u16string& line);
    void Error(const std::u16string& line);

    IInfoLogger* logger_ = nullptr;
    std::unique_ptr<CDVDVideoTSIFO> videoManager_;
    std::vector<std::unique_ptr<CDVDVTSIFO>> titleSets_;
    std::map<Key, Entry> layout_;
    int64_t endSector_ = 0;
    int32_t error_ = 0;
    int32_t state_ = 1;
};
