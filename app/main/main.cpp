// The program's entry: the command line for the platform (so "-livereload" reaches the asset
// library), then the start-up sequence and the main routine inside the outermost handler, which
// shows an escaping error in a box titled "Error" and ends with -1.
#include "app/ApplicationMain.h"
#include "app/StartUp.h"
#include "platform/Failure.h"
#include "platform/sys/Args.h"

int main(int argc, char** argv) {
    platform::sys::Args::set(argc, argv);
    return platform::Failure::runMain([] {
        app::StartUp::run();
        app::ApplicationMain::main();
    });
}
