// trelix-sim: plays one game of the real play code without a window, for checks and timing.
#include <iostream>
#include <string>

#include "SimOptions.h"
#include "SimRunner.h"
#include "SimSolver.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
    trelix_sim::SimOptions options;
    std::string error;
    if (!trelix_sim::SimOptions::Parse(argc, argv, options, error)) {
        std::cerr << "trelix-sim: " << error << '\n';
        return 1;
    }
    if (options.Help) {
        std::cout << trelix_sim::SimOptions::Usage();
        return 0;
    }
    // The game's own log would mix with the one-line failure message.
    engine::Log::setConsoleEnabled(false);
    int status = 0;
    if (options.Solve) {
        trelix_sim::SimSolver solver(options, std::cout);
        status = solver.Run(error);
    } else {
        trelix_sim::SimRunner runner(options, std::cout);
        status = runner.Run(error);
    }
    if (status != 0) std::cerr << "trelix-sim: " << error << '\n';
    return status;
}
