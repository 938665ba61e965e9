// Plays the message on the imitated board.
#include "simulator/imitat.h"

void imitat() {}
