/*
 * Native entry point: passes the command line to tablo_main and returns its exit code.
 */
#include "app/tablo_main.h"

int main(int argc, char** argv) { return tablo_main(argc, argv); }
