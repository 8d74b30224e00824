/*
 * Hands the command line to ohjelma and returns its exit status.
 */
#include <allegro.h>

#include "shell/shell.h"

int main(int argc, char **argv) { return kaarto::ohjelma(argc, argv); }
END_OF_MAIN()
