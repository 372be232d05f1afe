// What the application tells the movie-disc engine: the codecs it may run on graphics hardware
// and the log it writes its lines into.
#include <filesystem>
#include <system_error>

#include "kelvad/app/KelvadApp.h"
#include "moviedisc/handler/MovieDiscHandler.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/TextFileLog.h"

namespace {

// The log folder's movie-disc log.
constexpr int kMovieDiscModuleLog = 3;

}  // namespace

void CKelvadApp::ApplyHardwareEncoderSetting(bool force) {
    if (m_hardwareCodecsApplied && !force) {
        return;
    }
    m_hardwareCodecsApplied = true;
    // The masks are the engine's; they are handed over as they stand, decoders first.
    moviedisc::handler::CMovieDiscHandler handler;
    handler.setAllowedDecoderCodecs(kHardwareCodecMask, 0);
    handler.setAllowedEncoderCodecs(kHardwareCodecMask, 0);
}

void CKelvadApp::OpenMovieDiscLog() {
    if (m_movieDiscLog || !m_logFiles) {
        return;
    }
    const std::string path = m_logFiles->GetModuleLogPath(kMovieDiscModuleLog);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    try {
        const vanto::P<vanto::IURI> uri =
            vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path));
        if (!uri) {
            return;
        }
        m_movieDiscLog = vanto::newObject<vanto::CTextFileLog>(*uri, true, true);
    } catch (const vanto::CException& error) {
        m_sessionReport.AddError("could not open the movie-disc log " + path + ": " +
                                 error.getMessage().toStdString());
        return;
    }
    moviedisc::handler::CMovieDiscHandler().addProxyLog(m_movieDiscLog);
}

bool CKelvadApp::ReleaseMovieDiscLog() {
    if (m_movieDiscLog) {
        moviedisc::handler::CMovieDiscHandler().removeProxyLog(m_movieDiscLog);
        m_movieDiscLog = nullptr;
    }
    return true;
}
