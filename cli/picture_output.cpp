/*
 * Turns a verb's picture options into a PictureRequest and writes the network as a PNG.
 * pictureRequest walks a table of view options, each with its parser and the wording shown when a
 * value is rejected, and fills in the request's framing. It fails when a view option comes without
 * --png. checkPictureWritable runs before the work and writePicture after it. writePicture draws
 * with an offscreen GUI, encodes the PNG, replaces the target file or writes standard output, and
 * prints the framing it used to `notes`.
 */
#include "cli/picture_output.h"

#include <QByteArray>

#include <cmath>
#include <cstdio>
#include <memory>

#include "cli/exit_codes.h"
#include "cli/file_checks.h"
#include "display/qt/network_picture.h"
#include "display/qt/offscreen_gui.h"
#include "files/output_file.h"
#include "files/replacing_file.h"

namespace vendrel::cli {

namespace {

// "A<sep>B" split at the first separator.
std::optional<std::pair<std::string, std::string>> splitPair(const std::string& text, char separator) {
  // Splits at the first separator, so '1x2x3' gives '1' and '2x3', and the strict parseInteger
  // then rejects '2x3'.
  const auto at = text.find(separator);
  if (at == std::string::npos) return std::nullopt;
  return std::pair{text.substr(0, at), text.substr(at + 1)};
}

bool parseSize(const std::string& text, PictureRequest& request) {
  const auto parts = splitPair(text, 'x');
  if (!parts) return false;
  const auto w = parseInteger(parts->first);
  const auto h = parseInteger(parts->second);
  // Both sides must lie in 1..kLargestPictureSide: '800x600' sets 800 by 600, while '0x600' and
  // '800x' are rejected.
  if (!w || !h || *w < 1 || *h < 1 || *w > kLargestPictureSide || *h > kLargestPictureSide) return false;
  request.framing.width = static_cast<int>(*w);
  request.framing.height = static_cast<int>(*h);
  return true;
}

bool parseCenter(const std::string& text, PictureRequest& request) {
  const auto parts = splitPair(text, ',');
  if (!parts) return false;
  const auto x = parseReal(parts->first);
  const auto y = parseReal(parts->second);
  if (!x || !y) return false;
  request.framing.center = PointF{*x, *y};
  return true;
}

bool parseScale(const std::string& text, PictureRequest& request) {
  const auto scale = parseReal(text);
  // Written as !(s > 0) so that a NaN, if parseReal yields one, fails along with zero and negative
  // values.
  if (!scale || !(*scale > 0)) return false;
  request.framing.scale = *scale;
  return true;
}

bool parseSwitch(const std::string& text, int bit, PictureRequest& request) {
  if (text != "on" && text != "off") return false;
  int& flags = request.framing.showFlags;
  // Sets or clears only the one bit and keeps the other show flags; with flags 0b11 and bit 0b10,
  // 'off' leaves 0b01.
  flags = text == "on" ? (flags | bit) : (flags & ~bit);
  return true;
}

struct ViewOption {
  std::string_view name;
  bool (*parse)(const std::string& text, PictureRequest& request);
  std::string_view expected;
};

// Options are checked in table order, so when several view options are bad, the first one in this
// table is the one reported.
constexpr ViewOption kViewOptions[] = {
    {"--size", parseSize, "WxH, two whole numbers from 1 to 16384, e.g. 800x600"},
    {"--center", parseCenter, "X,Y, two real numbers, e.g. 0,-12.5"},
    {"--scale", parseScale, "a real number of world units per pixel above 0"},
    {"--signals", [](const std::string& t, PictureRequest& r) { return parseSwitch(t, DRAW_SIGNALS, r); },
     "on or off"},
    {"--values", [](const std::string& t, PictureRequest& r) { return parseSwitch(t, DRAW_VALUES, r); },
     "on or off"},
};

int reportFailure(const std::string& path, const char* reason) {
  std::fprintf(stderr, "vendrel: %s: %s\n", path.c_str(), reason);
  return kExitFileError;
}

// A picture replaces a file only once it is complete, so a failed write
// leaves the previous one.
WriteResult writeFile(const std::string& path, const QByteArray& bytes) {
  // A named file goes through replaceFileWith, and only the standard-output name streams the bytes
  // directly.
  if (!isStandardOutput(path)) return replaceFileWith(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  const std::unique_ptr<OutputFile> out = openStandardOutput();
  out->stream().write(bytes.constData(), static_cast<std::streamsize>(bytes.size()));
  return out->close();
}

}  // namespace

std::optional<PictureRequest> pictureRequest(const ParsedArgs& args, std::string& error) {
  PictureRequest request;
  for (const ViewOption& option : kViewOptions) {
    const auto text = args.value(option.name);
    if (!text) continue;
    // The --png check comes before the value is parsed, so a view option without --png is an error
    // even when its value is well-formed.
    if (!args.has("--png")) {
      error = std::string(option.name) + " needs --png OUT.png";
      return std::nullopt;
    }
    if (!option.parse(*text, request)) {
      error = std::string(option.name) + " expects " + std::string(option.expected) + ", not '" + *text + "'";
      return std::nullopt;
    }
  }
  const auto path = args.value("--png");
  // With no --png and no view options, there is no picture and `error` stays empty; callers use
  // the empty error to tell this apart from a failure.
  if (!path) return std::nullopt;
  if (path->empty()) {
    error = "--png needs a file name";
    return std::nullopt;
  }
  request.path = *path;
  return request;
}

int checkPictureWritable(const PictureRequest& request) { return checkOutput(request.path); }

int writePicture(const Network& network, const PictureRequest& request, std::FILE* notes) {
  // Held until the function returns, so drawing and encoding happen while it exists.
  const OffscreenGui gui;
  const NetworkPicture picture = drawPicture(network, request.framing);
  // The null image is reported as a lack of memory for a picture of the asked size.
  if (picture.image.isNull()) return reportFailure(request.path, "not enough memory for the picture");
  const std::optional<QByteArray> png = encodePng(picture.image);
  if (!png) return reportFailure(request.path, "the picture could not be encoded");
  const WriteResult written = writeFile(request.path, *png);
  if (!written.ok) {
    std::fprintf(stderr, "vendrel: %s\n", written.describe().c_str());
    return kExitFileError;
  }
  // The view holds the framing the drawing actually used, so defaults such as the fitted scale or
  // the network's middle are printed as numbers.
  const ViewMapping& view = picture.view;
  std::fprintf(notes, "picture %s: %dx%d pixels, centre %g,%g, scale %g world units per pixel\n",
               isStandardOutput(request.path) ? "on standard output" : request.path.c_str(), view.width,
               view.height, view.centerX, view.centerY, view.scale);
  return kExitOk;
}

}  // namespace vendrel::cli
