#include "html/win32/DispParamsArray.h"

#include "html/win32/DispatchUtils.h"

namespace html::win32 {

CDISPPARAMSArray::CDISPPARAMSArray(const DISPPARAMS* parameters, bool reverse) {
    if (!parameters || !parameters->rgvarg) {
        return;
    }
    const std::uint32_t count = parameters->cArgs;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t index = reverse ? count - 1 - i : i;
        m_arguments.append(DispatchUtils::convertVariantToValue(parameters->rgvarg[index]));
    }
}

}  // namespace html::win32
