#pragma once
// The editor's command loop, entered with F2 from the main key loop.
void edit();
