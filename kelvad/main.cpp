// tarnwellapp: the suite's program. The application object does the whole run; main only hands
// it the command line and returns its exit status.
#include <memory>

#include "kelvad/app/KelvadApp.h"

int main(int argc, char** argv) {
    return CKelvadStarter::Main(std::make_unique<CKelvadApp>(), argc, argv);
}
