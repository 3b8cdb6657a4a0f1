// Orvane host tests: the library a broken module imports from; the tests never put it
// where the module is looked for, so the module misses a dependency.
extern "C" __declspec(dllexport) int orvane_gone_routine(void) { return 0; }
