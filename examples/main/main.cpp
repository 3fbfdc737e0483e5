// The example's entry: the start-up sequence and the main routine inside the platform's
// outermost handler, which shows an escaping error in a box titled "Error" and ends with -1.
#include "examples/ExampleStartUp.h"
#include "platform/Failure.h"
#include "platform/sys/Args.h"

int main(int argc, char** argv) {
    platform::sys::Args::set(argc, argv);
    return platform::Failure::runMain([] {
        examples::ExampleStartUp::run();
        examples::ExampleStartUp::main();
    });
}
