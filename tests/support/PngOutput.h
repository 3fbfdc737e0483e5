#pragma once

#include <fstream>
#include <string>

#include "platform/display/BitmapData.h"
#include "tests/support/TestDir.h"

namespace testsupport {

// Writes a picture as a PNG file at `path`, for a look at it.
inline void writePng(const platform::display::BitmapData& picture, const std::string& path) {
    auto png = picture.encodePng();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

// Writes a picture as "<name>.png" into a new test folder named after `folder`, for a look at
// it; returns the path.
inline std::string writeTestPng(const platform::display::BitmapData& picture, const std::string& folder,
                                const std::string& name) {
    std::string path = makeTestDir(folder) + "/" + name + ".png";
    writePng(picture, path);
    return path;
}

}  // namespace testsupport
