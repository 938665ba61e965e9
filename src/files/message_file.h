#pragma once
// Message files (*.$$$): the buffer's bytes, no header.

// Reads a message file into the buffer: 0 when read, 1 when it cannot be opened or is too large.
int load_file(const char* buff);
