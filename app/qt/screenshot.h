#pragma once
// A picture of the running program for its documentation: every view framed
// on its network, the windows tiled, every document run for a moment, then
// the main window written as a PNG.

#include <string>

namespace vendrel {

class CVendrelappApp;

// Returns the process exit status: 0 when the picture was written, 1 (with
// the reason on standard error) otherwise.
int takeScreenshot(CVendrelappApp& app, const std::string& path);

}  // namespace vendrel
