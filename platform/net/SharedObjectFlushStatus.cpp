/*
 * Names the flush answers for the runtime; the strings must stay in the enum's order, FLUSHED
 * first.
 */
#include "platform/net/SharedObjectFlushStatus.h"

namespace platform::net {

const runtime::EnumInfo& enumInfoOf(SharedObjectFlushStatus) {
    static const runtime::EnumInfo info("platform.net.SharedObjectFlushStatus",
                                        std::vector<std::string>{"FLUSHED", "PENDING"});
    return info;
}

}  // namespace platform::net
