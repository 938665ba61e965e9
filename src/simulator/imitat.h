#pragma once
// Plays the message on the imitated board from the cursor (F5 in the editor).
void imitat();
