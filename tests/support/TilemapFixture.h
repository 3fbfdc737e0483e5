#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Ref.h"
#include "tests/support/BodyDeferral.h"
#include "tests/support/GridTilemap.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/system/VorQuadTree.h"
#include "voruda/util/VorPath.h"

namespace testsupport {

// Fresh engine statics, and 10 × 10 tiles from the world origin: tile index 1 and above collide.
class TilemapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        voruda::VorG::initStatics();
        voruda::VorObject::initStatics();
        voruda::util::VorPath::initStatics();
        voruda::system::VorQuadTree::initStatics();
        deferral.open();
    }
    void TearDown() override {
        deferral.close();
        voruda::system::VorQuadTree::initStatics();
    }

    // The rows as a map of 10 × 10 tiles; '#' is tile 1, '.' tile 0, digits their own index.
    static runtime::Ref<GridTilemap> mapOf(const std::vector<std::string>& rows) {
        std::vector<std::vector<int32_t>> cells;
        for (const auto& row : rows) {
            cells.emplace_back();
            for (char c : row) cells.back().push_back(c == '#' ? 1 : c == '.' ? 0 : c - '0');
        }
        auto map = runtime::make<GridTilemap>();
        map->loadMapFrom2DArray(cells, {}, 10, 10);
        return map;
    }
    testsupport::BodyDeferral deferral;
};

}  // namespace testsupport
