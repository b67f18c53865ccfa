#include "app/ApplicationMain.h"
#include "platform/runtime/Startup.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    // An exception escaping the start is shown and ends the process with a non-zero code.
    int startCode =
        platform::Startup::runMain([&] { exitCode = ApplicationMain::start(argc, argv); });
    return startCode != 0 ? startCode : exitCode;
}
