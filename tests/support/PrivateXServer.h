#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

// An X server of the test's own (Xvfb at 1280 × 1024, no TCP), so that what a test does on it
// (the real pointer and button, a server that goes away) never reaches the windows of tests
// running beside it on the run's shared server, and their windows never cover its own. Ended
// with the object, or earlier with `kill`.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N", or empty when no server started.
    const std::string& name() const { return name_; }
    // Ends the server at once (SIGKILL), as a crash or a lost machine would, and waits for it.
    void kill();

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace testsupport
