/*
 * Starts a Python child process and blocks in the constructor until that child has printed its
 * port, so requests can be sent as soon as construction is over. The port stays 0 when a step
 * fails, which Running() reports, so ask it before using Url() or Serve(). The destructor stops
 * and reaps the child before it deletes the folder.
 */
#pragma once
// Runs tests/services_platform/fake_server.py on an ephemeral port of 127.0.0.1 for one test,
// with a scratch folder for the documents it serves; both go when the object does.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

class FakeServer {
 public:
  explicit FakeServer(int failFirstPosts = 0) {
    // The process id keeps parallel test runs apart, and the counter keeps apart several servers
    // within one process.
    dir = std::filesystem::temp_directory_path() / ("hideout-fake-server-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(counter++));
    std::filesystem::create_directories(dir);
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = HIDEOUT_FAKE_SERVER, docs = dir.string(), fail = std::to_string(failFirstPosts);
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()), const_cast<char*>(docs.c_str()),
                    const_cast<char*>(fail.c_str()), nullptr};
    if (posix_spawnp(&pid, "python3", &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end is closed by now, so a child that dies without printing gives end of
    // file here instead of a read that hangs.
    FILE* in = ::fdopen(out[0], "r");
    if (in && pid > 0 && std::fscanf(in, "PORT %d", &port) != 1) port = 0;
    if (in) std::fclose(in);
  }
  ~FakeServer() { Stop(); std::error_code ec; std::filesystem::remove_all(dir, ec); }
  void Stop() {
    // Resetting pid makes a second call harmless, so a test may stop the server early and the
    // destructor can still call this.
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  bool Running() const { return port > 0; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  // Serves `text` at /config/<name>.
  std::string Serve(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
    return Url("/config/" + name);
  }

 private:
  static inline int counter = 0;
  std::filesystem::path dir;
  pid_t pid = -1;
  int port = 0;
};

