#pragma once
// The picture a verb can write after loading and running a network: the
// option rows, what they ask for, and writing the PNG.

#include <cstdio>
#include <optional>
#include <string>

#include "cli/options.h"
#include "display/picture_view.h"
#include "engine/network.h"

namespace vendrel::cli {

// --png, --size, --center, --scale, --signals, --values.
inline constexpr OptionUsage kPictureOptions[] = {
    {"--png", "", "OUT.png", "write a picture of the network as a view shows it (-: to standard output)"},
    {"--size", "", "WxH", "picture size in pixels (default 800x600)"},
    {"--center", "", "X,Y", "world point at the middle (default: middle of the network)"},
    {"--scale", "", "S", "world units per pixel (default: the network fits)"},
    {"--signals", "", "on|off", "dots showing the side signals (default on)"},
    {"--values", "", "on|off", "values of non-zero signals beside the dots (default on)"},
};

struct PictureRequest {
  std::string path;
  PictureFraming framing;
};

// The picture the options ask for: nullopt without --png, or with `error`
// set when a value is malformed or a view option comes without --png.
std::optional<PictureRequest> pictureRequest(const ParsedArgs& args, std::string& error);

// Checked before a run, so that a picture that cannot be written is found
// out at once: prints the reason and returns kExitFileError, or kExitOk.
int checkPictureWritable(const PictureRequest& request);

// Draws `network` as asked and writes the PNG (to standard output for the
// name "-"). Prints to `notes` what was written, or to standard error the
// reason it could not be, and returns kExitOk or kExitFileError.
int writePicture(const Network& network, const PictureRequest& request, std::FILE* notes);

}  // namespace vendrel::cli
