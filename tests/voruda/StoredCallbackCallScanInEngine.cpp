// The engine's run of the scan for calls in place (its source lies with the toolkit's tests),
// so that a run of the engine's tests alone includes it.
#define VORUDA_SCAN_SUITE(name) name##InEngine
#include "tests/voruda/addons/StoredCallbackScanTest.cpp"
