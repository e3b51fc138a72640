// The application's entry. The shell (delegate, Studio window, controllers) is being built; until
// it is, the program says so and ends.
#include <cstdio>

int main() {
    std::fputs("vexokesra: the application shell is not built yet; use vexokesra-cli.\n", stderr);
    return 1;
}
