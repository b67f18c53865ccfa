#pragma once

#include <sys/types.h>

#include <string>

#include "TemporaryFolder.h"

namespace testsupport {

// A virtual X server (Xvfb) of the test's own, stopped when the object goes. Any number of them
// may start at once, from this process or others: the server picks a free display number itself
// and reports it once it accepts clients. What the server prints is kept for failure messages.
class PrivateXServer {
public:
    // `screen` as Xvfb takes it: width x height x depth.
    explicit PrivateXServer(const std::string& screen = "800x600x24");
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // False where Xvfb is not installed: the tests that need it are skipped there.
    static bool installed();

    // The display name (":N") once the server is ready; empty when it did not start.
    const std::string& name() const { return _name; }

    // What the server printed (why it did not start, for instance).
    std::string log() const;

    // Ends the server and waits for it: windows on it lose their display.
    void stop();

private:
    void start(const std::string& screen);

    TemporaryFolder _folder;
    pid_t _pid = 0;
    std::string _name;
};

}  // namespace testsupport
