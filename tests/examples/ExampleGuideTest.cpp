/*
 * Holds the guide's code blocks against the example files they are quoted from. The guide is split
 * into blocks, each with its file name and line number; the named file is then read and searched
 * for the block as a run of consecutive lines. Both sides are trimmed and lose their blank lines
 * first, so indentation and spacing may differ but the text and its order may not.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The code blocks of docs/guide.md, each with the file that the nearest "From `file`:" line
// before it names.
struct ExampleGuideBlock {
    std::string file;
    // The opening fence's line, counted from 1, for the failure message.
    std::size_t line = 0;
    std::vector<std::string> lines;
};

// An all-blank line returns early, because substr would throw on npos. The carriage return is
// stripped too, so CRLF files compare equal.
std::string exampleGuideTrim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The file's lines without their indentation, blank lines left out.
std::vector<std::string> exampleGuideLines(std::istream& in) {
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (auto trimmed = exampleGuideTrim(line); !trimmed.empty()) lines.push_back(trimmed);
    return lines;
}

// A fence line opens a block or closes the open one. The file name carries over, so several blocks
// can follow one "From" line.
std::vector<ExampleGuideBlock> exampleGuideBlocks(const std::string& path) {
    std::ifstream in(path);
    std::vector<ExampleGuideBlock> blocks;
    std::string file;
    std::string line;
    std::size_t number = 0;
    ExampleGuideBlock* open = nullptr;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("```", 0) == 0) {
            if (open) {
                open = nullptr;
            } else {
                blocks.push_back({file, number, {}});
                // The pointer into the vector stays valid because nothing is pushed while a block
                // is open.
                open = &blocks.back();
            }
            continue;
        }
        if (open) {
            if (auto trimmed = exampleGuideTrim(line); !trimmed.empty())
                open->lines.push_back(trimmed);
        } else if (line.rfind("From `", 0) == 0) {
            // The name starts after the six characters of the prefix and runs to the next
            // backtick.
            file = line.substr(6, line.find('`', 6) - 6);
        }
    }
    return blocks;
}

bool exampleGuideContains(const std::vector<std::string>& file,
                          const std::vector<std::string>& block) {
    // An empty block counts as not found, so it fails the test.
    if (block.empty() || block.size() > file.size()) return false;
    for (std::size_t start = 0; start + block.size() <= file.size(); ++start) {
        std::size_t i = 0;
        while (i < block.size() && file[start + i] == block[i]) ++i;
        if (i == block.size()) return true;
    }
    return false;
}

// Every code block of the guide stands, line for line, in the example's file it names, so the
// guide shows code that builds and runs.
TEST(ExampleGuideTest, EveryCodeBlockStandsInItsFile) {
    const std::string root = std::string(VORUDA_EXAMPLES_DIR) + "/..";
    const auto blocks = exampleGuideBlocks(root + "/docs/guide.md");
    // An unreadable guide yields no blocks, and the loop would then pass without checking
    // anything.
    ASSERT_GT(blocks.size(), 20u);
    for (const auto& block : blocks) {
        SCOPED_TRACE("docs/guide.md:" + std::to_string(block.line) + " from " + block.file);
        ASSERT_TRUE(block.file.rfind("examples/", 0) == 0 ||
                    block.file.rfind("tests/examples/", 0) == 0)
            << "a block names no file of the example";
        std::ifstream in(root + "/" + block.file);
        ASSERT_TRUE(in) << "no such file";
        EXPECT_TRUE(exampleGuideContains(exampleGuideLines(in), block.lines))
            << "the block is not in the file as it stands";
    }
}

}  // namespace
