/*
 * Installs a factory whose editors all report into one shared record, which the test keeps to set
 * answers and read counts.
 */
#include "med/testmodule/TestMovieEditor.h"

namespace med::testmodule {

namespace {

class CTestMovieEditor : public CEmbeddedMovieEditor {
public:
    CTestMovieEditor(std::shared_ptr<STestMovieModule> module, const SEnvironment& environment)
        : m_module(std::move(module)) {
        // Each new editor overwrites the environment, so the record shows the last one.
        m_module->environment = environment;
        ++m_module->editorsMade;
    }
    bool downloadThemes() override {
        ++m_module->downloads;
        return m_module->themeInstalled;
    }

private:
    std::shared_ptr<STestMovieModule> m_module;
};

}  // namespace

std::shared_ptr<STestMovieModule> installTestMovieEditor() {
    auto module = std::make_shared<STestMovieModule>();
    // The factory's copy keeps the record alive while it stays installed, even if the caller drops
    // the returned pointer.
    setEmbeddedMovieEditorFactory([module](const SEnvironment& environment) {
        return std::make_unique<CTestMovieEditor>(module, environment);
    });
    return module;
}

}  // namespace med::testmodule
