/*
 * Hands the command line to ProgramMain and returns its exit code.
 */
#include "designer/tarnwick_main.h"

int main(int argc, char** argv) { return designer::ProgramMain(argc, argv); }
