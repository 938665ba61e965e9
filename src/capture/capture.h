#pragma once
// Layer capture/: screenshots and recordings, kept from the frames the platform presents.
// What a run keeps of its screen: --screenshot when the key script is used up, --record's every
// presented frame with its time.
#include <string>

namespace capture {

// Starts keeping the screen of the run the platform has started: the screenshot (when
// `screenshot` is not empty) at the end of the key script, every frame into the recording (when
// `record` is not empty). Both are named from the directory the run starts in. Throws
// std::invalid_argument, having kept nothing, when either file cannot be written.
void start(const std::string& screenshot, const std::string& record);
// Finishes the recording. Safe to call twice, or without `start`. False when the recording
// could not be written completely (said on the error stream).
bool stop();

// Writes the screen as an 8-bit palette PNG: the palette indices and the palette in force.
// Returns false on failure.
bool write_screenshot(const std::string& path);

}  // namespace capture
