/*
 * One background thread takes the newest pending job under mutex_, copies the network through the
 * reader, paints the copy into a fresh white image and posts it as finished unless its stop was
 * requested meanwhile. request replaces the pending job and stops the current one only when the
 * view differs. setReader waits on readOver_ until reading_ clears, which readDone does once a
 * read is over.
 */
#include "display/qt/picture_worker.h"

#include <QPainter>
#include <cmath>
#include <new>
#include <system_error>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace vendrel {

namespace {

// How much the painter gives way: the nice value of its thread.
constexpr int kPainterNice = 10;

// Pictures give way to the simulation and to the interface when the
// processors are busy. (On Linux each thread has a nice value of its own.)
void giveWayToOtherThreads() {
#ifdef __linux__
  // gettid names the calling thread, so only the painter thread's nice value is raised.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPainterNice);
#endif
}

}  // namespace

QImage blankPicture(const PictureRequest& request, std::int64_t largestPixels) {
  const double ratio = request.devicePixelRatio;
  // Rounded up so fractional device pixels are covered: a width of 801 at ratio 1.5 gives 1201.5,
  // so 1202 pixels.
  const auto width = static_cast<std::int64_t>(std::ceil(request.view.width * ratio));
  const auto height = static_cast<std::int64_t>(std::ceil(request.view.height * ratio));
  // Dividing instead of multiplying avoids overflow: with width 32768 and the default limit of
  // 2^28, height may reach 8192.
  if (width <= 0 || height <= 0 || width > largestPixels || height > largestPixels / width) return {};
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(ratio);
  // At 96 dots per inch this is 96 / 0.0254 ≈ 3779.5, rounded to 3780.
  const int dotsPerMetre = static_cast<int>(std::lround(request.dotsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  return image;
}

PictureWorker::PictureWorker() : PictureWorker(Options{}) {}

PictureWorker::PictureWorker(Options options) : options_(std::move(options)) {
  // Without a thread no picture is ever made, and the view stays blank.
  try {
    // A system_error leaves thread_ not joinable; request checks that and queues nothing.
    thread_ = std::jthread([this](std::stop_token quit) { run(std::move(quit)); });
  } catch (const std::system_error&) {
  }
}

PictureWorker::~PictureWorker() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.reset();
    // Stopping the current job lets a read waiting for its turn give up before the join below.
    if (current_) current_->stop.request_stop();
  }
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
}

void PictureWorker::setReader(NetworkReader reader) {
  std::unique_lock<std::mutex> lock(mutex_);
  reader_ = std::move(reader);
  if (current_) current_->stop.request_stop();
  // Returns only once no read through the old reader is under way; run copies the reader under the
  // lock, so the swap cannot reach a read already started.
  readOver_.wait(lock, [this] { return !reading_; });
}

std::uint64_t PictureWorker::request(const PictureRequest& request) {
  std::uint64_t serial = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    serial = ++lastSerial_;
    // The serial still counts up without a thread, so serials stay increasing.
    if (!thread_.joinable()) return serial;
    // An equal request lets the current picture finish and queues the refresh after it.
    if (current_ && !(current_->request == request)) current_->stop.request_stop();
    // A pending job not yet started is simply replaced; only the newest waits.
    pending_ = Job{request, serial, std::stop_source()};
  }
  wake_.notify_all();
  return serial;
}

std::optional<Picture> PictureWorker::takeFinished() {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::optional<Picture> taken = std::move(finished_);
  finished_.reset();
  return taken;
}

bool PictureWorker::busy() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return current_.has_value() || pending_.has_value();
}

void PictureWorker::run(std::stop_token quit) {
  giveWayToOtherThreads();
  for (;;) {
    Job job;
    NetworkReader reader;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The wait returns false when quit is requested, which ends the thread.
      if (!wake_.wait(lock, quit, [this] { return pending_.has_value(); })) return;
      job = std::move(*pending_);
      pending_.reset();
      // Copies of a stop_source share one stop state, so stopping current_ stops this job.
      current_ = job;
      reader = reader_;
      // Set only with a reader, because make returns for an empty one without calling readDone.
      reading_ = static_cast<bool>(reader);
    }
    std::optional<Picture> picture;
    try {
      picture = make(job, reader);
    } catch (const std::bad_alloc&) {
      // No memory for the copy: this picture is not made; the next may be.
      readDone();
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      current_.reset();
      // A picture whose job was stopped after it finished is dropped; a newer one replaces any
      // finished picture not yet taken.
      if (picture && !job.stop.stop_requested()) finished_ = std::move(picture);
    }
  }
}

void PictureWorker::readDone() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    reading_ = false;
  }
  readOver_.notify_all();
}

std::optional<Picture> PictureWorker::make(const Job& job, const NetworkReader& reader) {
  if (!reader) return std::nullopt;
  Picture picture{job.request, blankPicture(job.request, options_.largestPixels), job.serial};
  // A view too large for an image gets a picture without one: it shows nothing.
  if (picture.image.isNull()) {
    readDone();
  } else if (!paintInto(picture, job, reader)) {
    return std::nullopt;
  }
  picture.finished = Picture::Clock::now();
  return picture;
}

bool PictureWorker::paintInto(Picture& picture, const Job& job, const NetworkReader& reader) {
  using Clock = Picture::Clock;
  QPainter painter(&picture.image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  NetworkPainter network(painter, job.request.view, job.request.showFlags, copy_);
  // capture runs inside the reader's callback while the network is held; held times only that
  // copy.
  const bool read = reader(job.stop.get_token(), [&](const Network& held) {
    const auto start = Clock::now();
    network.capture(held);
    picture.held = Clock::now() - start;
  });
  // Called before painting, so setReader returns while the paint goes on.
  readDone();
  if (!read) return false;
  if (options_.copied) options_.copied(job.stop.get_token());
  const auto start = Clock::now();
  // A stop during painting still returns true; run then drops the picture by its stop token.
  network.paint(job.stop.get_token());
  picture.painting = Clock::now() - start;
  return true;
}

}  // namespace vendrel
