#pragma once
// A window run's frame-time log (--frame-log FILE): one line per frame with its wall time and what
// the game was doing, and a last line with the process's peak resident memory. Measuring tools
// (tools/window_frames.py) read it.
#include <chrono>
#include <cstdio>
#include <string>

struct RenderStats;

class FrameLog {
 public:
  // Opens `path` for writing; an empty path logs nothing.
  explicit FrameLog(const std::string& path);
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;
  bool Open() const { return file_ != nullptr; }
  // Call at the start of every frame.
  void BeginFrame();
  // Call around the frame's buffer swap (which shows the frame drawn before).
  void SwapBegins();
  void SwapEnds();
  // Call at the end of every frame: writes "<frame> <ms> <phase> <draw calls> <shadow draw calls>
  // <triangles> <meshes submitted> <meshes culled> <ui batches> <cpu ms> <still shadow redraws>
  // <main cpu ms> <work ms> <swap ms>", cpu ms the processor time of all the process's threads
  // (the driver's included) over the frame, still shadow redraws 1 when the shadow map of the
  // map's still geometry was drawn again, main cpu ms the processor time of the calling thread
  // alone, swap ms the wall time of the swap (the wait for the driver's threads to finish the
  // frame before and its copy to the screen) and work ms the rest of the frame's wall time.
  void EndFrame(const RenderStats& stats);

 private:
  std::FILE* file_ = nullptr;
  long frame_ = 0;
  std::chrono::steady_clock::time_point start_, swapStart_;
  double swapMs_ = 0;
  double cpuStart_ = 0, threadCpuStart_ = 0;
};
// What the game shows: "loading" (the start-up overlay is up), "map-load" (the overlay of a map
// load), "match" (a match is being played),
// "home" (the home screen) or "menu" (any other screen).
const char* FramePhase();
