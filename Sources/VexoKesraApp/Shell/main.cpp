// vexokesra: the application (tray item, floating HUD, Studio window).
#include "VexoKesraApp/Shell/VexoKesraApp.hpp"

int main(int argc, char** argv) { return vexo::VexoKesraApp::run(argc, argv); }
