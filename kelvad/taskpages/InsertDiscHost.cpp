// The insert-disc evaluation's host over the application object: each call goes to the
// application's own service of the same meaning.
#include "kelvad/taskpages/InsertDiscHost.h"

#include <wx/string.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/support/SessionReport.h"
#include "wxutil/WxText.h"

namespace {

// Puts a thin adapter between the insert-disc evaluation and the application object. Project,
// feedback, report and engine calls go through m_app; the mount table and the text lookup use
// helper functions instead. The adapter caches nothing, so two calls in a row can give different
// answers if the application changes in between. Along the way it converts strings between UTF-8,
// UTF-16 and wxString, and it turns a feedback sink or engine entry that is not there into a call
// without effect.
class CAppInsertDiscHost final : public IInsertDiscHost {
public:
    explicit CAppInsertDiscHost(CKelvadApp& app) : m_app(app) {}

    vorx::Ref<vorx::IDiscImageCreator> GetDiscImageCreator() override {
        return m_app.GetDiscImageCreator();
    }
    vorx::Ref<vorx::IDiscWriter> GetWriter() override {
        // The query asks the application's writer for its IDiscWriter interface. The value
        // GetWriter returns lives until the end of this statement, so the raw pointer stays valid
        // during the query.
        return vorx::query<vorx::IDiscWriter>(m_app.GetWriter().get(), vorx::kIdDiscWriter);
    }
    const IDiscTypeFilter* GetProjectDiscTypeFilter() override {
        return m_app.GetProjectDiscTypeFilter();
    }
    std::int32_t GetPreviousDiscType() override { return m_app.GetProjectMediumDiscType(); }
    std::int32_t GetProjectType() override { return m_app.GetProjectType(); }
    std::int32_t GetStartMode() override { return m_app.GetProjectState().startMode; }
    vorx::Ref<vorx::IManager> GetEngineManager() override { return m_app.GetEngineManager(); }

    void SuspendFeedback() override {
        // The reference is taken once, tested and held in a local, so the sink stays referenced
        // until the call returns. Without a sink nothing happens; the other feedback calls follow
        // the same pattern.
        if (const vorx::Ref<CFeedback_Impl> feedback = m_app.GetFeedback()) {
            feedback->Suspend();
        }
    }
    void ResumeFeedback() override {
        if (const vorx::Ref<CFeedback_Impl> feedback = m_app.GetFeedback()) {
            feedback->Resume();
        }
    }
    void ResetFeedbackErrors() override {
        if (const vorx::Ref<CFeedback_Impl> feedback = m_app.GetFeedback()) {
            feedback->ResetErrors();
        }
    }
    std::int32_t GetFeedbackErrorCode() override {
        const vorx::Ref<CFeedback_Impl> feedback = m_app.GetFeedback();
        // No sink gives 0, the same answer as a sink without a recorded error, so callers cannot
        // tell the two apart.
        return feedback ? feedback->GetLastErrorId() : 0;
    }
    void MarkFeedbackErrorShownAndFatal() override {
        if (const vorx::Ref<CFeedback_Impl> feedback = m_app.GetFeedback()) {
            // Here GetSessionReport yields a handle on an error entry, not the CSessionReport that
            // the report calls below use. Both marks go through that one handle.
            CReportErrorHandle entry = feedback->GetSessionReport();
            entry.MarkShown();
            entry.MarkFatal();
        }
    }

    void BeginReportProcess(const char* process) override {
        CSessionReport& report = m_app.GetSessionReport();
        // BeginProcess makes the element and PushElement then adds it to the report.
        // EndReportProcess gets nothing but the name, so callers must pass the same text to both.
        report.PushElement(report.BeginProcess(process));
    }
    void EndReportProcess(const char* process) override {
        m_app.GetSessionReport().EndProcess(process);
    }
    void AddReportLog(const std::string& line) override {
        // The log takes UTF-16, so the line is read as UTF-8 and converted. AddReportError passes
        // its bytes on unchanged.
        m_app.GetSessionReport().AddLog(vanto::String::fromUTF8Bytes(line).toStdU16String());
    }
    void AddReportError(const std::string& line) override {
        m_app.GetSessionReport().AddError(line);
    }

    bool IsDiscTypeRewriteable(std::int32_t discType) override {
        return m_app.IsDiscTypeRewriteable(discType);
    }
    bool IsDiscTypeEraseable(std::int32_t discType) override {
        return m_app.IsDiscTypeEraseable(discType);
    }
    std::int32_t GetDiscTypeCategory(std::int32_t discType) override {
        return m_app.GetDiscTypeCategory(discType);
    }
    std::int32_t GetPrimaryDiscType(std::int32_t discType) override {
        return m_app.GetPrimaryDiscType(discType);
    }
    vorx::Ref<vorx::IString> GetStringFromDiscType(std::int32_t discType) override {
        // The application's name is wrapped in an engine string, because the medium requirements
        // take an IString and no plain text.
        return m_app.MakeEngineString(m_app.GetStringFromDiscType(discType).toStdU16String());
    }
    std::int32_t GetEngineLastError() override { return m_app.GetLastError(); }
    void ClearDiscCacheByDrive(vorx::IDrive* drive) override {
        // The entry point is optional: it is copied, tested and called only when the engine has
        // it.
        if (const auto clear = m_app.GetEngine().Entries().ClearDiscCacheByDrive) {
            clear(drive);
        }
    }
    std::vector<vanto::win32::MountEntry> GetMountTable() override {
        return vanto::win32::readMountTable();
    }
    std::int64_t GetMaximumDiscCapacity(std::int32_t discType, std::int64_t hintBytes) override {
        return m_app.GetMaximumDiscCapacity(discType, hintBytes);
    }
    std::int64_t GetMaximumDiscCapacitySectors(std::int32_t discType,
                                               std::int64_t hintSectors) override {
        return m_app.GetMaximumDiscCapacitySectors(discType, hintSectors);
    }

    vanto::String Localize(const char* key, const char* defaultText) override {
        wxString text;
        // The key and the default text go into the lookup together, so the fallback is settled
        // there and not here.
        wxutil::lookupWxText(text, vanto::String::fromUTF8Bytes(key),
                             vanto::String::fromUTF8Bytes(defaultText));
        return wxutil::fromWxString(text);
    }
    vanto::String ExpandString(const vanto::String& text, std::int32_t hint) override {
        return m_app.ExpandString(text, hint);
    }
    vanto::String GetCategoryName(std::int32_t category, bool plural) override {
        return m_app.GetMediumTypeName(category, plural);
    }
    int ShowMessageNoCaption(const vanto::String& text, std::uint32_t style) override {
        return m_app.ShowMessageNoCaption(wxutil::toWxString(text), style);
    }

private:
    // The host does not own the application and cannot keep it alive.
    CKelvadApp& m_app;
};

}  // namespace

// The class is local to this source file, so other files can create the host only through this
// function.
std::shared_ptr<IInsertDiscHost> makeAppInsertDiscHost(CKelvadApp& app) {
    return std::make_shared<CAppInsertDiscHost>(app);
}
