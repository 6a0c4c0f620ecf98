/*
 * Writes pictures to files, choosing PNG or SVG from the extension. Each picture is first encoded
 * completely into memory, and only then handed to ReplacingFile. An encoding failure therefore
 * returns notEncoded before the target path is opened.
 */
#include "app/qt/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QSvgGenerator>

#include "app/qt/qt_text.h"
#include "files/ascii_case.h"
#include "files/replacing_file.h"

namespace vendrel {

namespace {

WriteResult writeBytes(const QByteArray& bytes, const std::string& path) {
  ReplacingFile file(path);
  // When the file cannot be opened, the caller gets ReplacingFile's own result for that.
  if (!file.opened()) return file.openResult();
  file.stream().write(bytes.constData(), bytes.size());
  // The outcome reported is whatever commit returns.
  return file.commit();
}

// The picture could not be put into its format, before any file was touched.
WriteResult notEncoded(const std::string& path) {
  WriteResult result;
  result.path = path;
  result.ok = false;  // said as "could not be written"
  return result;
}

}  // namespace

PictureFormat pictureFormatOf(const std::string& path) {
  // Case is ignored, so "Net.PNG" is Png. Any other ending, including none, is Unknown.
  if (endsWithIgnoringAsciiCase(path, ".png")) return PictureFormat::Png;
  if (endsWithIgnoringAsciiCase(path, ".svg")) return PictureFormat::Svg;
  return PictureFormat::Unknown;
}

WriteResult writePngFile(const QImage& image, const std::string& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A null image is reported as not encoded instead of being written as an empty file.
  if (image.isNull() || !image.save(&buffer, "PNG")) return notEncoded(path);
  return writeBytes(bytes, path);
}

WriteResult writeSvgFile(const std::string& path, QSize size, int dotsPerInch, const std::string& title,
                         const std::function<void(QPainter&)>& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  // The view box matches the size, so the callback's painter coordinates are pixels of the
  // picture.
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(dotsPerInch);
  svg.setTitle(toQString(title));
  QPainter painter;
  if (!painter.begin(&svg)) return notEncoded(path);
  paint(painter);
  // end() flushes the SVG into the buffer; a failure there also leaves the file untouched.
  if (!painter.end()) return notEncoded(path);
  return writeBytes(bytes, path);
}

}  // namespace vendrel
