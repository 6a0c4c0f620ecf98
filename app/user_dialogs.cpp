/*
 * Gives the path a file dialog returns the request's default extension, whatever chooseFile's
 * implementation answered.
 */
#include "app/user_dialogs.h"

namespace vendrel {

std::optional<std::string> UserDialogs::askForFile(const FileRequest& request) {
  std::optional<std::string> path = chooseFile(request);
  if (path) *path = withDefaultExtension(*path, request.defaultExtension);
  return path;
}

std::string withDefaultExtension(const std::string& path, std::string_view extension) {
  const std::size_t nameStart = path.find_last_of('/') + 1;  // 0 when there is no folder
  if (extension.empty() || nameStart >= path.size()) return path;
  const std::size_t dot = path.find_last_of('.');
  // A dot at or before the file name's start does not count: "dir/.rc" becomes "dir/.rc.inp" and
  // "a.b/net" becomes "a.b/net.inp", while "net." becomes "net.inp".
  const bool hasDot = dot != std::string::npos && dot > nameStart;
  if (hasDot && dot + 1 < path.size()) return path;  // it has an extension of its own
  std::string named = path;
  if (!hasDot) named += '.';
  named += extension;
  return named;
}

}  // namespace vendrel
