/*
 * Passes the command line unchanged to run::Main, whose result becomes the exit status.
 */
#include "run/run_bulletins.h"

int main(int argc, char** argv) { return run::Main(argc, argv); }
