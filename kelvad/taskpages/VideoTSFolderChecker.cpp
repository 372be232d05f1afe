/*
 * Feeds the DVD-Video files of one folder into a fresh layout and turns the layout's verdict into
 * an error, a warning or a pass. Check clears the state of the previous run and hands the files to
 * CheckFile in name order until one fails; Evaluate then has the layout analysed and picks the
 * code. The layout is made with the checker as its logger, so its lines come back through Info and
 * Error while a check runs. m_errorCode links the steps: once the scan has set it, Evaluate skips
 * the analysis. GetErrorText answers for the last check, so it has to be called before the next
 * one.
 */
#include "kelvad/taskpages/VideoTSFolderChecker.h"

#include <string>
#include <utility>

#include "kelvad/support/SessionReport.h"
#include "kelvad/taskpages/VideoTSFolderFiles.h"
#include "wxutil/WxText.h"

namespace {

constexpr std::int64_t kIsoBlockSize = 2048;

struct SCodeText {
    int code;
    const char16_t* key;
    const char16_t* english;
};

// The messages of the check's and the layout's codes.
constexpr SCodeText kCodeTexts[] = {
    {-221, u"idex_couldNotCreateStream", u"A DVD-Video file could not be read."},
    {-220, u"idex_folderContainsNoVideoFiles",
     u"The selected folder does not contain DVD-Video files."},
    {-106, u"VORX.ids_dvdvideoparsing_notcomplete", u"Some IFO files are missing."},
    {-105, u"VORX.ids_error_dvdvideoparsing_bupmissing", u"At least one BUP file is missing."},
    {-104, u"VORX.ids_error_dvdvideoparsing_vobmissing", u"At least one VOB file is missing."},
    {-103, u"VORX.ids_dvdvideoparsing_io_error", u"A DVD-Video IFO file could not be read."},
    {-102, u"VORX.ids_dvdvideoparsing_syntax_error",
     u"A DVD-Video IFO file contained invalid data."},
    {-101, u"VORX.ids_dvdvideoparsing_invalidifodata",
     u"A DVD-Video IFO file contained invalid data."},
    {-100, u"VORX.ids_dvdvideoparsing_syntax_error_startsector_bup_files_collides_title",
     u"A DVD-Video IFO file contains invalid data: start sector of BUP file collides with video "
     u"data."},
    {-99, u"VORX.ids_error_dvdvideoparsing_VMG_Size",
     u"A DVD-Video IFO file contained invalid data: Video Manager file sizes are not correct."},
    {-98, u"VORX.ids_dvdvideoparsing_syntax_error_startsector_vts",
     u"A DVD-Video IFO file contains invalid data: The start sector of a Video Title Set (VTS) "
     u"is zero."},
    {-97, u"VORX.ids_dvdvideoparsing_syntax_error_ifo_filesize_mismatch",
     u"A DVD-Video IFO file contained invalid data: Ifo file size is not correct."},
    {-96, u"VORX.ids_dvdvideoparsing_syntax_error_32k_offset",
     u"A DVD-Video IFO file contained invalid data: Incorrect 32k padding between IFO and BUP "
     u"file."},
    {-95, u"VORX.ids_dvdvideoparsing_syntax_error_VMG_size_collides_title",
     u"A DVD-Video IFO file contained invalid data: VMG size collides to first title start."},
};

std::u16string localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return wxutil::fromWxString(text).toStdU16String();
}

// Digits and the minus sign are ASCII, so copying them one by one into 16-bit units gives valid
// UTF-16.
std::u16string number(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

CVideoTSFolderChecker::CVideoTSFolderChecker(StreamOpener opener,
                                             std::function<CSessionReport*()> report,
                                             LayoutFactory layouts)
    : m_opener(std::move(opener)), m_report(std::move(report)), m_layouts(std::move(layouts)) {
    // An empty std::function would throw when Check calls it, so a missing factory is replaced
    // here once and Check needs no test.
    if (!m_layouts) {
        m_layouts = [](IInfoLogger* logger) {
            return std::make_unique<CDVDVideoFolderLayout>(logger);
        };
    }
}

CVideoTSFolderChecker::~CVideoTSFolderChecker() = default;

void CVideoTSFolderChecker::Info(const std::u16string& text) {
    // The report is asked for again with each line instead of being kept, and both an empty getter
    // and a null report drop the line.
    if (CSessionReport* const report = m_report ? m_report() : nullptr) {
        report->AddLog(text);
    }
}

void CVideoTSFolderChecker::Error(const std::u16string& text) {
    // Kept even when there is no report, because GetMessageForCode shows this line for
    // kErrLayoutRefused. A later error line replaces an earlier one.
    m_lastLayoutError = text;
    if (CSessionReport* const report = m_report ? m_report() : nullptr) {
        report->AddErrorW(text);
    }
}

bool CVideoTSFolderChecker::Check(const std::u16string& folder, int* warningCode,
                                  std::u16string* warningText) {
    // The old layout is destroyed before the factory makes the new one, so two layouts of this
    // checker do not exist side by side and no result of the last folder carries over.
    m_layout.reset();
    m_layout = m_layouts(this);
    m_fileCount = 0;
    m_errorCode = 0;
    m_lastLayoutError.clear();

    std::u16string path = folder;
    // CheckFile joins folder and name by plain concatenation, so the separator must be in place
    // before the loop.
    if (path.empty() || path.back() != u'/') {
        path += u'/';
    }
    for (const SFolderFile& file : listFolderFiles(path)) {
        if (!CheckFile(path, file.name)) {
            break;
        }
    }
    // CheckFile counts a file before it can fail, so a count of 0 means no error has been set yet
    // and this line overwrites none.
    if (m_fileCount == 0) {
        m_errorCode = kErrNoVideoFiles;
    }
    return Evaluate(warningCode, warningText);
}

bool CVideoTSFolderChecker::CheckFile(const std::u16string& folder, const std::u16string& name) {
    int kind = 0;
    int titleSet = 0;
    int part = 0;
    // Other names are passed over without being counted, and true keeps the scan going.
    if (!parseDvdFileName(name, &kind, &titleSet, &part)) {
        return true;
    }
    // Counted before the open: a folder whose first DVD-Video file cannot be read must end with
    // kErrUnreadableFile, not be reported as having no video files.
    ++m_fileCount;
    const vorx::Ref<vorx::IReadStream> stream =
        m_opener ? m_opener(folder + name) : vorx::Ref<vorx::IReadStream>();
    if (!stream) {
        Info(u"could not read file: " + name + u" ");
        m_errorCode = kErrUnreadableFile;
        return false;
    }
    // The size is 64 bits: a title VOB may pass 2 GiB, and its blocks with it.
    const std::int64_t size = stream->GetSize();
    // Rounds up to whole blocks: 2048 bytes give 4095 / 2048 = 1, 2049 bytes give 4096 / 2048 = 2,
    // and an empty file gives 0.
    const std::int64_t blocks = (size + kIsoBlockSize - 1) / kIsoBlockSize;
    Info(u"adding file: " + name + u" filetype: " + number(kind) + u" titleset: " +
         number(titleSet) + u" part: " + number(part) + u" size: " + number(size) +
         u" isoblocksize: " + number(blocks));
    // The kind is the number parseDvdFileName returned (0 IFO, 1 VOB, 2 BUP), so the layout's kVob
    // and kBup must keep matching those numbers. IFO is the kind left for the default branch.
    switch (kind) {
        case CDVDVideoFolderLayout::kVob:
            m_layout->AddVobSize(titleSet, part, blocks);
            return true;
        case CDVDVideoFolderLayout::kBup:
            m_layout->AddBup(titleSet);
            return true;
        default:
            if (!m_layout->ParseIfo(titleSet, stream.get())) {
                // Looks for the most general code first, then the one of this title set's IFO,
                // then a fixed one. The result must not stay 0, since Evaluate would take that as
                // a clean scan and analyse a layout that lacks this IFO.
                m_errorCode = m_layout->GetErrorId();
                if (m_errorCode == 0) {
                    m_errorCode = m_layout->GetIfoError(titleSet);
                }
                if (m_errorCode == 0) {
                    m_errorCode = CDVDVideoFolderLayout::kErrIfoUnreadable;
                }
                return false;
            }
            return true;
    }
}

// Needs the layout Check has made. Set 0 stands for the video manager and is asked first; the
// title sets follow from 1 up to and including the count, so a count of 3 asks 0, 1, 2, 3 and the
// lowest set with a code wins.
int CVideoTSFolderChecker::FirstIfoError() {
    if (const int code = m_layout->GetTitleSetError(0); code != 0) {
        return code;
    }
    const int count = m_layout->GetTitleSetCount();
    for (int set = 1; set <= count; ++set) {
        if (const int code = m_layout->GetTitleSetError(set); code != 0) {
            return code;
        }
    }
    return 0;
}

bool CVideoTSFolderChecker::Evaluate(int* warningCode, std::u16string* warningText) {
    int warning = 0;
    // A scan that stopped early leaves the layout incomplete, so it is analysed only when no file
    // failed.
    if (m_errorCode == 0) {
        m_layout->Analyse();
        // Status -1 refuses the folder and 0 may carry a warning; with any other status no code is
        // asked for and the folder passes.
        const int status = m_layout->GetStatus();
        if (status == -1) {
            m_errorCode = m_layout->GetErrorId();
            if (m_errorCode == 0) {
                m_errorCode = FirstIfoError();
            }
            // A refusal without a code still refuses: its message is the layout's own line.
            if (m_errorCode == 0) {
                m_errorCode = kErrLayoutRefused;
            }
        } else if (status == 0) {
            // Both sources may answer 0, and then the folder passes without a warning.
            warning = m_layout->GetErrorId();
            if (warning == 0) {
                warning = FirstIfoError();
            }
        }
    }
    // The outputs are written on an error too, as 0 and an empty text, so a caller's old values do
    // not survive.
    if (warningCode != nullptr) {
        *warningCode = warning;
    }
    if (warningText != nullptr) {
        *warningText = warning != 0 ? GetMessageForCode(warning) : std::u16string();
    }
    return m_errorCode == 0;
}

int CVideoTSFolderChecker::GetErrorText(std::u16string* text) const {
    if (text != nullptr) {
        *text = GetMessageForCode(m_errorCode);
    }
    return m_errorCode;
}

std::u16string CVideoTSFolderChecker::GetMessageForCode(int code) const {
    // This code has no entry in the table. The layout's last error line is used, or the general
    // invalid-data text when the layout wrote none.
    if (code == kErrLayoutRefused) {
        return m_lastLayoutError.empty()
                   ? localized(u"VORX.ids_dvdvideoparsing_invalidifodata",
                               u"A DVD-Video IFO file contained invalid data.")
                   : m_lastLayoutError;
    }
    for (const SCodeText& entry : kCodeTexts) {
        if (entry.code == code) {
            return localized(entry.key, entry.english);
        }
    }
    return {};
}
