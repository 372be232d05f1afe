// Video files checked against the project's video-CD standard before they join it, and the
// disc-image formats the image pages offer.
#include <chrono>
#include <future>
#include <thread>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/VideoAnalysisMessage.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/Project.h"
#include "vorx/Text.h"
#include "vorx/Video.h"
#include "vorx/engine/LocatorText.h"
#include "wxutil/WxText.h"

namespace {

constexpr std::int32_t kAnalysisWaitDelayMs = 1000;
// Longest gap between two message pumps while the worker runs. A finished analysis ends the wait
// at once, so the interval adds no delay to the result.
constexpr std::chrono::milliseconds kAnalysisPollInterval{100};
// Project types whose discs hold files and folders, and so can be ISO files.
constexpr std::int32_t kFileProjectTypes[] = {1, 2, 8, 13, 14, 15, 18, 25, 26, 27, 31, 32, 33, 34};

// An object that is no string, or one whose text is null, gives an empty string, so callers need
// no check of their own.
vanto::String textOf(vorx::IInterface* object) {
    const auto text = vorx::query<vorx::IString>(object, vorx::kIdString);
    return text && text->GetWideText() ? vanto::String(text->GetWideText()) : vanto::String();
}

}  // namespace

// A locator that names no local file is returned as its own text, so a message can still name the
// source. The local path arrives as UTF-8 bytes and is converted accordingly.
vanto::String CKelvadApp::GetEnginePathText(vorx::IInterface* url) const {
    const vanto::String text = textOf(url);
    const std::optional<std::string> path = vorx::engine::localPathOf(text.toStdString());
    return path ? vanto::String::fromUTF8Bytes(*path) : text;
}

// True means the file may join the project. False covers a missing project or video component, an
// unreadable file, a cancelled analysis, a refusing verdict and the user's No; the cases without a
// component and with a cancel end without a message.
bool CKelvadApp::AnalyzeVideoFile(vorx::IInterface* source) {
    const vorx::Ref<vorx::IProject> project = GetEngineProject();
    // GetComponent hands over a reference, which the temporary Ref adopts and releases at the end
    // of the statement; the queried interface is then held by part alone.
    const auto part = vorx::query<vorx::ISimpleVideoComponent>(
        project ? vorx::Ref<vorx::IInterface>::adopt(project->GetComponent("SimpleVideo")).get()
                : nullptr,
        vorx::kIdSimpleVideoComponent);
    if (!part) {
        return false;
    }
    const auto options = vorx::Ref<vorx::IVideoCDOptions>::adopt(part->GetOptions());

    const vanto::String url = textOf(source);
    // Counted before the analysis runs, so files that turn out unreadable, cancelled or refused
    // are in the counters too. The casts between signed and unsigned keep all 32 bits of the
    // stored value.
    if (const auto counted = countVideoFile(
            std::uint32_t(GetProfileInt(u"General", u"MPGRatio", 0)), url.toStdU16String())) {
        WriteProfileInt(u"General", u"MPGRatio", std::int32_t(*counted));
    }

    // The entry point can be absent; the analyzer is then null, the result becomes 0 and the user
    // reads that the file could not be read.
    const auto analyzer = vorx::query<vorx::IVideoCDSourceAnalyzer>(
        vorx::Ref<vorx::IInterface>::adopt(
            m_engine.Entries().Video_CreateVideoCDSourceAnalyzer
                ? m_engine.Entries().Video_CreateVideoCDSourceAnalyzer()
                : nullptr)
            .get(),
        vorx::kIdVideoCDSourceAnalyzer);
    const int result = analyzer ? RunVideoAnalysis(analyzer.get(), source, options.get()) : 0;
    const vanto::String path = GetEnginePathText(source);
    if (result == 0) {
        const vanto::String message = vanto::lookupText(u"VideoAnalyzation.CouldNotRead",
                                                        u"Could not read video file'%FILEPATH%'")
                                          .replaceAll(vanto::String(u"%FILEPATH%"), path);
        ShowMessageNoCaption(wxutil::toWxString(message), kMbOk);
        return false;
    }
    // A cancel is the user's own choice, so it ends without a message.
    if (result < 0) {
        return false;
    }
    // Only the result 1 gets here, and a null analyzer gives 0, so the analyzer can be used from
    // here on without a check. Without file information the facts stay empty and the message omits
    // them.
    std::optional<SVideoFileFacts> facts;
    if (const auto info = vorx::Ref<vorx::IVideoFileInfo>::adopt(analyzer->GetFileInfo())) {
        // The values are matched to the members by position. The two bit rates share one type, so
        // swapping them would compile and show wrong figures.
        facts = SVideoFileFacts{
            info->GetFileSize(),     info->GetDuration(),     info->GetWidth(),
            info->GetHeight(),       info->GetFrameRate(),    info->GetAspectRatio(),
            info->GetVideoBitRate(), info->GetAudioBitRate(), info->GetAudioSampleRate()};
    }
    const SVideoAnalysisMessage message = buildVideoAnalysisMessage(
        path, analyzer->GetProblems(), analyzer->GetVerdict(), facts,
        [this](const vanto::String& text) { return ExpandString(text); },
        [this](std::int64_t value) { return FormatNumber(value); });
    switch (message.action) {
        case VideoVerdictAction::kAccept:
            return true;
        case VideoVerdictAction::kRefuse:
            ShowMessageNoCaption(wxutil::toWxString(message.text), message.style);
            return false;
        case VideoVerdictAction::kAsk:
            // Any answer other than No adds the file.
            return ShowMessageNoCaption(wxutil::toWxString(message.text), message.style) != kIdNo;
    }
    return false;
}

// Returns 1 when the engine read the file, 0 when it failed and -1 when the user cancelled.
// Analyze runs on a worker thread while this thread keeps the wait window responsive and passes a
// cancel on through the feedback sink.
int CKelvadApp::RunVideoAnalysis(vorx::IVideoCDSourceAnalyzer* analyzer, vorx::IInterface* source,
                                 vorx::IInterface* options) {
    const vanto::String text =
        vanto::lookupText(u"VideoAnalyzation.PleaseWait", u"Analyzing %FILEPATH% ...")
            .replaceAll(vanto::String(u"%FILEPATH%"), GetEnginePathText(source));
    const std::unique_ptr<CPleaseWait> wait =
        MakePleaseWait(wxutil::toWxString(text), kAnalysisWaitDelayMs,
                       CPleaseWait::kCancellable | CPleaseWait::kInThread | CPleaseWait::kProgress);
    // The engine's cancel questions of the analysis are answered by the sink's answer C.
    const vorx::Ref<vorx::IInterface> sink =
        m_engineManager ? vorx::Ref<vorx::IInterface>::adopt(m_engineManager->GetFeedback(nullptr))
                        : vorx::Ref<vorx::IInterface>();
    // With no manager, or a sink of another class, feedback is null: a cancel then cannot reach
    // the engine, the loop waits for the analysis to end by itself, and the result is still -1.
    CFeedback_Impl* const feedback = dynamic_cast<CFeedback_Impl*>(sink.get());
    if (feedback) {
        // Set before the worker starts, so that an answer left over from an earlier cancelled run
        // cannot stop this one.
        feedback->SetAnswerC(false);
    }
    // The worker keeps its own references: the objects live until it has ended.
    const vorx::Ref<vorx::IVideoCDSourceAnalyzer> keptAnalyzer =
        vorx::Ref<vorx::IVideoCDSourceAnalyzer>::share(analyzer);
    const vorx::Ref<vorx::IInterface> keptSource = vorx::Ref<vorx::IInterface>::share(source);
    const vorx::Ref<vorx::IInterface> keptOptions = vorx::Ref<vorx::IInterface>::share(options);
    // The lambda refers to the local references above, so the worker must be joined before this
    // function returns. A return added between the thread's start and the join would also destroy
    // a joinable thread, which ends the program.
    std::packaged_task<int()> task(
        [&] { return keptAnalyzer->Analyze(keptSource.get(), keptOptions.get(), 0) ? 1 : 0; });
    // The future has to be taken before the task is moved into the thread, because a moved-from
    // task has no result to share.
    std::future<int> done = task.get_future();
    std::thread worker(std::move(task));
    bool cancelled = false;
    // The loop runs until the worker has ended, so that the engine sees a cancel and stops.
    while (done.wait_for(kAnalysisPollInterval) != std::future_status::ready) {
        if (wait) {
            wait->PumpMessages();
            // The flag makes the loop set the answer once, however many polls follow until the
            // engine stops.
            if (wait->IsCancelled() && !cancelled) {
                cancelled = true;
                if (feedback) {
                    feedback->SetAnswerC(true);
                }
            }
        }
    }
    // The future becomes ready slightly before the thread ends; the join covers the rest.
    worker.join();
    // A cancel that the loop did not see still counts, and the finished analysis is then
    // discarded.
    if (wait && wait->IsCancelled()) {
        cancelled = true;
        if (feedback) {
            feedback->SetAnswerC(true);
        }
    }
    // An exception thrown by Analyze is stored in the future and rethrown here by get; after a
    // cancel it is dropped, since get is not called.
    return cancelled ? -1 : done.get();
}

// The enumeration holds CUE/BIN first, then the vorx format, then ISO for project types in
// kFileProjectTypes. Type 2, for instance, asks for three formats and type 3 for two. Without a
// serializer the enumeration is empty.
vorx::Ref<vorx::IEnum> CKelvadApp::EnumProjectImageFormats() {
    std::vector<vorx::Ref<vorx::IInterface>> formats;
    vorx::IMultiUrlSerializer* raw = nullptr;
    if (m_engine.Entries().Project_GetGlobalMultiURLSerializer &&
        m_engine.Entries().Project_GetGlobalMultiURLSerializer(vorx::kIdMultiUrlSerializer, &raw)) {
        // The out parameter arrives with a reference of its own, which is adopted here and
        // released at the end of the block.
        const auto serializer = vorx::Ref<vorx::IMultiUrlSerializer>::adopt(raw);
        std::vector<const char*> keys = {"fileformat.discimage.cuebin",
                                         "fileformat.discimage.vorx"};
        // Each type stands once in the table, so the ISO key is added at most once even though the
        // loop has no break.
        for (const std::int32_t type : kFileProjectTypes) {
            if (type == GetCurrentProjectType()) {
                keys.push_back("fileformat.discimage.iso");
            }
        }
        for (const char* key : keys) {
            const auto name = vorx::Ref<vorx::IString>::adopt(vorx::makeNarrowText(key, -1));
            // A format the serializer does not find is left out, so the enumeration holds no null
            // entries.
            if (auto format =
                    vorx::Ref<vorx::IInterface>::adopt(serializer->FindFileFormat(name.get()))) {
                formats.push_back(std::move(format));
            }
        }
    }
    return vorx::Ref<vorx::IEnum>::adopt(vorx::makeInterfaceEnum(std::move(formats)));
}

// A fixed list for display: unlike EnumProjectImageFormats, it depends neither on the project type
// nor on what the serializer knows.
vanto::String CKelvadApp::GetDiscImageTypeList() {
    return JoinWithAnd(
        {vanto::String(u"ISO"), vanto::String(u"CUE/BIN"), vanto::String(u"ZUBDISC")});
}
