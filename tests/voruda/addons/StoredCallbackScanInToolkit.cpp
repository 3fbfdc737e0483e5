// The toolkit's run of the stored-callback scan (its source lies with the engine's tests), so
// that a run of the toolkit's tests alone includes it.
#define VORUDA_SCAN_SUITE(name) name##InToolkit
#include "tests/voruda/StoredCallbackScanTest.cpp"
