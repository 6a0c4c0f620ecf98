/*
 * Builds a folder of save targets of many kinds and checks them afterwards. makeUnusualTargets
 * creates each target and records whether a write should land, and in which file, or be refused
 * with a given message. checkUnusualTarget confirms that each target was treated by its kind's
 * rule and that allowed ones hold new contents. strayFiles lists any other names in the folder.
 * The kind field ties each record to the check it gets.
 */
#include "tests/support/unusual_targets.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/temp_dir.h"

namespace vendrel::test {

namespace {

namespace fs = std::filesystem;

enum Kind { kNewName, kFile, kLinkToFile, kLinkToNewName, kLongName, kDevice, kLinkToDevice, kPipe, kSocket,
            kFolder, kReadOnly, kNameTooLong };

// Every file that exists beforehand starts with this text, so finding it afterwards means the
// output never replaced it.
constexpr const char* kOld = "old contents\n";

void writeOld(const std::string& path) { std::ofstream(path, std::ios::binary) << kOld; }

bool makeSocket(const std::string& path) {
  sockaddr_un address{};
  // sun_path is a fixed array that must also hold the terminating NUL. A path that leaves no room
  // is not bound, and the caller lists the socket in leftOut.
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);  // the socket file stays
  return bound;
}

fs::file_type typeOf(const std::string& path) {
  std::error_code ignored;
  // symlink_status does not follow links, so a link reports as a symlink rather than as its
  // target. A missing path gives not_found through the ignored error code.
  return fs::symlink_status(path, ignored).type();
}

}  // namespace

std::vector<UnusualTarget> makeUnusualTargets(const std::string& folder, std::vector<std::string>& leftOut) {
  fs::create_directories(folder);
  const auto in = [&](const std::string& name) { return folder + "/" + name; };
  std::vector<UnusualTarget> targets;
  const auto allowed = [&](const char* what, const std::string& name, const std::string& written, Kind kind) {
    targets.push_back({what, name, written, "", kind});
  };
  const auto refused = [&](const char* what, const std::string& name, const char* said, Kind kind) {
    targets.push_back({what, name, "", said, kind});
  };

  allowed("a new name", in("new.out"), in("new.out"), kNewName);
  writeOld(in("file.out"));
  allowed("a file", in("file.out"), in("file.out"), kFile);
  writeOld(in("named.out"));
  // A relative link target resolves against the link's own folder, so a save through link.out must
  // land in named.out.
  fs::create_symlink("named.out", in("link.out"));
  allowed("a link to a file", in("link.out"), in("named.out"), kLinkToFile);
  // The link points at a name that does not exist yet, so an allowed save has to create made.out
  // and leave the link in place.
  fs::create_symlink(in("made.out"), in("dangling.out"));
  allowed("a link to a new name", in("dangling.out"), in("made.out"), kLinkToNewName);
  // 240 letters plus ".out" give 244 characters, under the usual 255-byte limit on one name.
  const std::string longName = in(std::string(240, 'l') + ".out");
  allowed("a name of 244 characters", longName, longName, kLongName);

  // Creating a character device needs root. Otherwise the device is recorded in leftOut instead.
  if (::geteuid() == 0 && ::mknod(in("device.out").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    refused("a device", in("device.out"), "not a regular file", kDevice);
  } else {
    leftOut.push_back("a device (mknod needs root)");
  }
  fs::create_symlink("/dev/null", in("devlink.out"));
  refused("a link to a device", in("devlink.out"), "not a regular file", kLinkToDevice);
  // When mkfifo fails, the pipe target is dropped without an entry in leftOut.
  if (::mkfifo(in("pipe.out").c_str(), 0666) == 0) refused("a pipe", in("pipe.out"), "not a regular file", kPipe);
  if (makeSocket(in("socket.out"))) {
    refused("a socket", in("socket.out"), "not a regular file", kSocket);
  } else {
    leftOut.push_back("a socket (its name is too long for one)");
  }
  fs::create_directory(in("folder.out"));
  refused("a folder", in("folder.out"), "Is a directory", kFolder);
  writeOld(in("readonly.out"));
  ::chmod(in("readonly.out").c_str(), 0444);
  refused("a read-only file", in("readonly.out"), "read-only", kReadOnly);
  // 256 letters plus ".out" give 260 characters. Nothing is created; the name alone must be
  // refused.
  refused("a name of 260 characters", in(std::string(256, 'x') + ".out"), "File name too long", kNameTooLong);
  return targets;
}

std::string checkUnusualTarget(const UnusualTarget& t, bool mayBeEmpty) {
  const fs::file_type type = typeOf(t.name);
  // Links and the special kinds must still be the same type of thing they were made as. A link
  // replaced by a regular file fails here even if the output reached the right contents.
  switch (t.kind) {
    case kLinkToFile:
    case kLinkToNewName:
    case kLinkToDevice:
      if (type != fs::file_type::symlink) return t.what + ": the link was replaced";
      break;
    case kDevice:
      if (type != fs::file_type::character) return t.what + ": the device was replaced";
      break;
    case kPipe:
      if (type != fs::file_type::fifo) return t.what + ": the pipe was replaced";
      break;
    case kSocket:
      if (type != fs::file_type::socket) return t.what + ": the socket was replaced";
      break;
    case kFolder:
      // The folder must also still be empty, so a save must not drop a file inside it.
      if (type != fs::file_type::directory || !fs::is_empty(t.name)) return t.what + ": the folder was changed";
      break;
    case kReadOnly:
      if (readWholeFile(t.name) != kOld) return t.what + ": the file was changed";
      break;
    case kNameTooLong:
      break;  // nothing can bear the name
    default:
      break;
  }
  // Refused targets have no written file, so the switch above is their whole check.
  if (t.written.empty()) return "";
  if (typeOf(t.written) != fs::file_type::regular) return t.what + ": no file was written";
  const std::string contents = readWholeFile(t.written);
  // Contents equal to kOld mean the old file was never replaced. An empty file passes only when
  // mayBeEmpty is set.
  if (contents == kOld || (contents.empty() && !mayBeEmpty)) return t.what + ": the output is not in the file";
  return "";
}

std::string strayFiles(const std::string& folder, const std::vector<UnusualTarget>& targets) {
  std::set<std::string> known;
  for (const UnusualTarget& t : targets) {
    // Both the name the save was given and the file it resolved to count as known, e.g. link.out
    // and named.out.
    known.insert(fs::path(t.name).filename().string());
    if (!t.written.empty()) known.insert(fs::path(t.written).filename().string());
  }
  std::string stray;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Unknown names are joined with ", ", e.g. "a.tmp, b.tmp".
    if (known.count(name) == 0) stray += (stray.empty() ? "" : ", ") + name;
  }
  return stray;
}

}  // namespace vendrel::test
