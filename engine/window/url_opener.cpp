/*
 * Checks that a link is plain http or https and hands it to the desktop's xdg-open as a separate
 * process. A link that fails the check starts nothing. A true result means only that the opener
 * was started, as its exit status is collected in a detached thread and dropped.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/window.h"

extern char** environ;

bool IsOpenableUrl(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  if (url.size() > MAX_URL_LENGTH) return false;
  if (!startsWith("http://") && !startsWith("https://")) return false;
  for (char c : url) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test below; as
    // unsigned they pass, while spaces and control characters do not.
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool OpenUrlWithDesktopOpener(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("[Window] refused to open link: " + std::string(url.substr(0, 200)));
    return false;
  }
  std::string program = "xdg-open";
  std::string link(url);
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  // The link is the opener's one argument: no shell sees it.
  const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    Log::Warning("[Window] cannot start xdg-open: " + std::string(std::strerror(err)));
    return false;
  }
  // The opener ends on its own; its exit is collected off the frame so it leaves no zombie.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
