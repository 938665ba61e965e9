#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// The editor program `tablo` as its main runs it (and tests run it in-process).

// Reads the command line, starts the platform and what is kept of the screen, runs the editor
// and ends the run. Returns the exit code.
int tablo_main(int argc, char** argv);
