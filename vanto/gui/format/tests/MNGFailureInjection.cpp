#include "vanto/gui/format/tests/MNGFailureInjection.h"

#include <dlfcn.h>

#include <atomic>

namespace vanto::formattest {
namespace {

std::atomic<mng_retcode> g_createFailure{MNG_NOERROR};

}  // namespace

CFailingMNGCreate::CFailingMNGCreate(mng_retcode code) {
    g_createFailure = code;
}

CFailingMNGCreate::~CFailingMNGCreate() {
    g_createFailure = MNG_NOERROR;
}

}  // namespace vanto::formattest

extern "C" mng_retcode MNG_DECL mng_create(mng_handle handle) {
    if (const mng_retcode failure = vanto::formattest::g_createFailure; failure != MNG_NOERROR) {
        return failure;
    }
    using Create = mng_retcode(MNG_DECL*)(mng_handle);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "mng_create"));
    return real(handle);
}
