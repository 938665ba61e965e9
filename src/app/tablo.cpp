#include "shell/program.h"

int main(int argc, char** argv) { return tablo_main(argc, argv); }
