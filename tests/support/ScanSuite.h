#pragma once

// The source scans read the tree whatever the executable links, and both the engine's and the
// toolkit's test executables run them (tests/CMakeLists.txt), so that a run of either one's
// tests includes them. A scan's run in the other executable includes its source with its own
// suite name defined first, so that CTest lists the two runs apart.
#ifndef VORUDA_SCAN_SUITE
#define VORUDA_SCAN_SUITE(name) name
#endif
