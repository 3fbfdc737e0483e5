// The other half of the stored-callback scan (tests/voruda/StoredCallbackScanTest.cpp finds a
// function stored as anything but a callback slot): a slot of a function value hands out the
// reference it holds, and a call through that reference runs the function in place, where the
// slot's call would hold it. A scan of the engine's and the toolkit's sources finds such a call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ClassScan.h"
#include "tests/support/ScanSuite.h"

namespace {

namespace fs = std::filesystem;

// The source tree's root, wherever the executable runs and however this file was compiled.
fs::path sourceRoot() { return fs::path(testsupport::sourceTreeRoot()); }

// A call through the function a slot gives: `.function()` then `->call(` or `(`.
bool callInPlace(const std::string& code) {
    auto skipSpaces = [&code](std::size_t i) {
        while (i < code.size() && (code[i] == ' ' || code[i] == '\t')) ++i;
        return i;
    };
    for (std::size_t at = code.find(".function()"); at != std::string::npos; at = code.find(".function()", at + 1)) {
        std::size_t i = skipSpaces(at + 11);
        if (code.compare(i, 1, "(") == 0) return true;
        if (code.compare(i, 2, "->") != 0) continue;
        i = skipSpaces(i + 2);
        if (code.compare(i, 4, "call") == 0 && code.compare(skipSpaces(i + 4), 1, "(") == 0) return true;
    }
    return false;
}

// The lines of a text that call a slot's function in place ("line N: text"); comments left out.
std::vector<std::string> findings(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        const auto comment = line.find("//");
        if (callInPlace(comment == std::string::npos ? line : line.substr(0, comment)))
            found.push_back("line " + std::to_string(n) + ": " + line);
    }
    return found;
}

TEST(VORUDA_SCAN_SUITE(StoredCallbackCallScan), FindsACallThroughTheSlotsFunctionAndNothingElse) {
    const std::pair<const char*, bool> cases[] = {
        {"    if (focusGained) focusGained.function()->call({});", true},
        {"    menu->callback.function() -> call({Value(id)});", true},
        {"    finishCallback.function()();", true},
        {"    if (callback) callback.call(text, action);", false},
        {"    return _effect ? _effect->finishCallback.function() : nullptr;", false},
        {"    auto held = slot.function();", false},
        {"    // callback.function()->call({}) in a comment", false},
    };
    for (const auto& [text, found] : cases) EXPECT_EQ(!findings(text).empty(), found) << text;
}

TEST(VORUDA_SCAN_SUITE(StoredCallbackCallScan), NoStoredFunctionIsCalledInPlace) {
    const fs::path root = sourceRoot();
    ASSERT_TRUE(fs::is_directory(root / "voruda" / "addons")) << root;
    int files = 0;
    std::string report;
    for (const auto& entry : fs::recursive_directory_iterator(root / "voruda")) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        // The slot's own call is where the function is held.
        if (relative == "voruda/util/VorCallbackSlot.h") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        for (const auto& f : findings(text.str())) report += relative + " " + f + "\n";
    }
    EXPECT_GT(files, 300) << "the engine's and the toolkit's sources were read";
    EXPECT_TRUE(report.empty()) << "called in place (call the slot: call() holds the function):\n" << report;
}

}  // namespace
