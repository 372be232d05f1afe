#include "bckprj/Generator.h"

#include "bckprj/IncExcListGenerator.h"

namespace bckprj {

vanto::P<IGenerator> createGenerator(int type) {
    switch (type) {
        case kIncExcListGenerator:
            return makeObject<CIncExcListGenerator>();
        default:
            return nullptr;
    }
}

}  // namespace bckprj
