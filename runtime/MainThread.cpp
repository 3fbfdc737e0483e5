#include "runtime/MainThread.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace runtime {

bool MainThread::current() noexcept {
    // The main thread's id is the process's.
    static thread_local signed char known = -1;
    if (known < 0) known = ::syscall(SYS_gettid) == ::getpid() ? 1 : 0;
    return known == 1;
}

}  // namespace runtime
