/*
 * Holds one factory for the whole program; creating and asking look it up on each call, so a
 * replacement takes effect at once.
 */
#include "ced/EmbeddedCoverEditor.h"

namespace ced {

namespace {

// A local static, so it exists even for a call made during static initialisation.
EmbeddedCoverEditorFactory& installedCoverEditorFactory() {
    static EmbeddedCoverEditorFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<IEmbeddedCoverEditor> createEmbeddedCoverEditor(IParentApplication& host) {
    const EmbeddedCoverEditorFactory& factory = installedCoverEditorFactory();
    return factory ? factory(host) : nullptr;
}

void setEmbeddedCoverEditorFactory(EmbeddedCoverEditorFactory factory) {
    installedCoverEditorFactory() = std::move(factory);
}

bool isEmbeddedCoverEditorInstalled() {
    return static_cast<bool>(installedCoverEditorFactory());
}

}  // namespace ced
