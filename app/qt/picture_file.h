#pragma once
// Writing a picture of the program to a file: PNG from an image, or SVG
// drawn by a painting function. The file follows the rules of every output
// (files/replacing_file.h): a regular file, or a name not yet taken,
// replaced only once the new picture is complete.

#include <QImage>
#include <QSize>
#include <functional>
#include <string>

#include "files/write_result.h"

class QPainter;

namespace vendrel {

enum class PictureFormat { Png, Svg, Unknown };

// By the name's extension, in any case.
PictureFormat pictureFormatOf(const std::string& path);

WriteResult writePngFile(const QImage& image, const std::string& path);

// An SVG picture of `size` pixels at `dotsPerInch`, drawn by `paint`.
WriteResult writeSvgFile(const std::string& path, QSize size, int dotsPerInch, const std::string& title,
                         const std::function<void(QPainter&)>& paint);

}  // namespace vendrel
