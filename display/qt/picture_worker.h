#pragma once
// Pictures of a network made on a thread of their own, so that whoever asks
// for one never waits for it. For each picture what can show is copied when
// the network's turn comes (through the reader given: the document's gate
// in the desktop program), then painted into an image while the simulation
// runs on.
//
// Only the newest request counts. One for another view (zoom, centre, size
// or what is shown) makes the picture under way outdated, and it is dropped
// at once; one for the same view (a refresh) is made after it. The newest
// finished picture waits to be taken.

#include <QImage>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "display/qt/network_painter.h"
#include "display/view_mapping.h"
#include "engine/network.h"

namespace vendrel {

// Calls the function with the network held still and returns true; or
// returns false without a call when the token asks to stop first.
using NetworkReader = std::function<bool(std::stop_token, const std::function<void(const Network&)>&)>;

// The largest picture made, in device pixels (1 GiB of image); a view larger
// than that gets no image and shows nothing.
inline constexpr std::int64_t kLargestPicturePixels = std::int64_t{1} << 28;

struct PictureRequest {
  ViewMapping view;  // the client area in pixels, its scale and centre
  int showFlags = 0;
  double devicePixelRatio = 1.0;
  int dotsPerInch = 96;  // labels are sized for it

  friend bool operator==(const PictureRequest& a, const PictureRequest& b) {
    return a.view.width == b.view.width && a.view.height == b.view.height && a.view.scale == b.view.scale &&
           a.view.centerX == b.view.centerX && a.view.centerY == b.view.centerY && a.showFlags == b.showFlags &&
           a.devicePixelRatio == b.devicePixelRatio && a.dotsPerInch == b.dotsPerInch;
  }
};

// The white image a picture of `request` is painted on, in device pixels at
// the request's resolution; null when it is empty, larger than
// `largestPixels` or cannot be allocated.
QImage blankPicture(const PictureRequest& request, std::int64_t largestPixels = kLargestPicturePixels);

struct Picture {
  using Clock = std::chrono::steady_clock;
  PictureRequest request;
  QImage image;  // null when no image of its size could be made
  std::uint64_t serial = 0;
  Clock::duration held{};      // copying, while the network was held
  Clock::duration painting{};  // painting the copy
  Clock::time_point finished{};
};

class PictureWorker {
 public:
  struct Options {
    std::int64_t largestPixels = kLargestPicturePixels;
    // Called on the worker between a picture's copy and its paint, with the
    // token that drops the picture (tests hold a paint there).
    std::function<void(std::stop_token)> copied;
  };

  PictureWorker();
  explicit PictureWorker(Options options);
  // Drops the picture under way and waits for the thread.
  ~PictureWorker();
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  // Where pictures are read from. Returns once no read through the old
  // reader is under way (a read waiting for its turn gives up at once); the
  // picture under way is dropped. With an empty reader no picture is made.
  void setReader(NetworkReader reader);
  // Asks for a picture; returns its serial, larger than any before.
  std::uint64_t request(const PictureRequest& request);
  // The newest finished picture not taken yet.
  std::optional<Picture> takeFinished();
  // True while a picture is being made or waits to be.
  bool busy() const;

 private:
  struct Job {
    PictureRequest request;
    std::uint64_t serial = 0;
    std::stop_source stop;
  };

  void run(std::stop_token quit);
  // The picture of `job`, or nothing when there was nothing to read or the
  // job was dropped.
  std::optional<Picture> make(const Job& job, const NetworkReader& reader);
  // Copies and paints onto the picture's image; false when nothing was read.
  bool paintInto(Picture& picture, const Job& job, const NetworkReader& reader);
  void readDone();

  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable_any readOver_;
  NetworkReader reader_;
  std::optional<Job> pending_;
  std::optional<Job> current_;
  bool reading_ = false;
  std::optional<Picture> finished_;
  std::uint64_t lastSerial_ = 0;
  NetworkCopy copy_;  // the worker's alone
  std::jthread thread_;  // last: it starts once the rest is built
};

}  // namespace vendrel
