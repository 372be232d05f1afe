/*
 * Maps a generator type number to a new object of the matching class, handed out through the
 * common IGenerator interface.
 */
#include "bckprj/Generator.h"

#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Project.h"

namespace bckprj {

vanto::P<IGenerator> createGenerator(int type) {
    switch (type) {
        case kIncExcListGenerator:
            return makeObject<CIncExcListGenerator>();
        case kProjectGenerator:
            return makeObject<CProject>();
        default:
            return nullptr;
    }
}

}  // namespace bckprj
