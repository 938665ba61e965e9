#pragma once
// The editor's warnings (a copy too large, a full message): one box, one way of waiting.

// Shows `line` above "press any key" in a double-framed black box over the text view, beeps
// twice, waits for a key, beeps once and puts the screen back. `after_texts`, when given, runs
// once both lines are drawn and before the beeps. Without memory for the box only the popup's
// own beep sounds.
void warning_box(const char* line, void (*after_texts)() = nullptr);
