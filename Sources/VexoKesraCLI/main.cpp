#include <iostream>
#include <string>
#include <vector>

#include "VexoKesraCLI/VexoKesraCLIMain.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return vexo::VexoKesraCLIMain::main(args, std::cout, std::cerr);
}
