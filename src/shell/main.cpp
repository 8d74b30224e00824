#include <allegro.h>

#include "shell/shell.h"

int main() { return kaarto::ohjelma(); }
END_OF_MAIN()
