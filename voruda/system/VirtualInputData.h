#pragma once

#include <string>

#include "platform/utils/ByteArray.h"

namespace voruda::system {

// The description of the virtual-pad sheet (GraphicVirtualInput) in the sprite-sheet-packer
// text form, one "name = x y w h" line per region, lines ended by CR LF. Each instance copies
// the embedded bytes anew; without the resource it is empty.
class VirtualInputData : public platform::utils::ByteArray {
    RUNTIME_CLASS(VirtualInputData)

public:
    static std::string resourceName;

    void construct();
};

}  // namespace voruda::system
