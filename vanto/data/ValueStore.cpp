#include "vanto/data/ValueStore.h"

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"

namespace vanto {

P<IConstEnum> enumerateTexts(const std::vector<String>& texts) {
    const P<IArray> list = CArray::create(10);
    for (const String& text : texts) {
        list->add(text.get());
    }
    return list->createConstEnum();
}

String nextText(IConstEnum& texts) {
    const PC<IBase> element = texts.nextConst();
    return String(interfaceCast<IString>(element.get()));
}

}  // namespace vanto
