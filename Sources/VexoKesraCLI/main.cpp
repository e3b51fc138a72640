#include <iostream>
#include <string>
#include <vector>

#include "Platform/ProcessTable/DescriptorLimit.hpp"
#include "VexoKesraCLI/VexoKesraCLIMain.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // Watching thousands of processes keeps two files open for each.
    (void)vexo::platform::DescriptorLimit::raiseSoftLimitToHard();
    return vexo::VexoKesraCLIMain::main(args, std::cout, std::cerr);
}
