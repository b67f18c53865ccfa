#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TemporaryFolder.h"

namespace apptest {

// The folders of one program run: HOME and the XDG folders point into a fresh temporary folder,
// removed after the run, so that runs side by side never share a save slot and nothing lands in
// the user's own folders. The run's output files may go there too.
class ProgramHome {
public:
    ProgramHome() : _folder("vornak-run") {
        // SDL keeps its D-Bus connection to the end of the process; the leak is not ours.
        std::ofstream(file("leaks.supp")) << "leak:libdbus\n";
    }

    std::filesystem::path file(const std::string& name) const { return _folder.path() / name; }

    // NAME=value pairs to add to the program's environment.
    std::vector<std::string> environment() const {
        const std::string root = _folder.path().string();
        const char* leaks = std::getenv("LSAN_OPTIONS");
        const std::string leakOptions = (leaks && *leaks ? std::string(leaks) + ":" : "") +
                                        "suppressions=" + file("leaks.supp").string();
        return {"HOME=" + root,
                "XDG_DATA_HOME=" + root + "/data",
                "XDG_CONFIG_HOME=" + root + "/config",
                "XDG_CACHE_HOME=" + root + "/cache",
                "XDG_RUNTIME_DIR=" + root,
                "LSAN_OPTIONS=" + leakOptions};
    }

    // The environment as a shell command that exports it.
    std::string exportCommand() const {
        std::string command = "export";
        for (const auto& assignment : environment()) command += " '" + assignment + "'";
        return command;
    }

private:
    testsupport::TemporaryFolder _folder;
};

}  // namespace apptest
