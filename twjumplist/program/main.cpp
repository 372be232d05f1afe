// twjumplist: applies the jump-list file that tarnwellapp writes as the quick tasks of the
// suite's desktop entry. No window, no output; the exit code tells what happened.
#include <string>
#include <vector>

#include "twjumplist/JumpListProgram.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return twjumplist::main(arguments);
}
