// A plug-in for the library loader's tests: one exported function.

extern "C" __attribute__((visibility("default"))) int twTestPluginAnswer() {
    return 42;
}
