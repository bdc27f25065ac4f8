/*
 * Passes the command line on and returns ProgramMain's exit code.
 */
#include "player/vostrel_main.h"

int main(int argc, char** argv) { return player::ProgramMain(argc, argv); }
