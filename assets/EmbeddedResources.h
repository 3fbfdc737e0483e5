#pragma once

namespace assets {

// Adds every embedded default asset file to runtime::Resources: the 36 asset-library ids
// ("voruda/sounds/beep.ogg", "voruda/voruda-ui/img/box.png", ...) under their ids, and the
// images and data that engine classes carry under "__ASSET__:bitmap_..." and
// "__ASSET__:file_..." names. The bytes live for the whole program; calling it again only
// re-adds the same blocks.
void registerEmbeddedResources();

}  // namespace assets
