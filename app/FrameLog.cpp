/*
 * Measures every frame between BeginFrame and EndFrame on three clocks: wall time, processor time
 * of the whole process and processor time of the calling thread. BeginFrame takes the starting
 * values, each SwapBegins and SwapEnds pair adds to the swap time in between, and EndFrame writes
 * the differences as one line. With no open file these calls do nothing, so the frame loop need
 * not check.
 */
#include "app/FrameLog.h"

#include <sys/resource.h>
#include <time.h>

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "screens/framework/BaseGUI.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/loading/LoadingGUIVesmar.h"

namespace {
// Sums user and system time over all threads, so a frame's share can exceed its wall time: two
// threads busy for 10 ms count 20.
double CpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}
double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
}  // namespace

// The order of the checks decides when several hold: a visible loading overlay wins over a running
// match, and a match over an open home screen.
const char* FramePhase() {
  LoadingGUIVesmar* loading = LoadingGUIVesmar::Ins();
  if (loading && loading->main && loading->main->ActiveInHierarchy())
    return loading->userName && loading->userName->gameObject->ActiveInHierarchy() ? "map-load" : "loading";
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  if (controller && controller->IsPlaying()) return "match";
  GUIController* gui = GUIController::Ins();
  BaseGUI* home = gui ? gui->GetGUI(GUINamesVesmar::Home) : nullptr;
  if (home && home->isOpenning) return "home";
  return "menu";
}

FrameLog::FrameLog(const std::string& path) {
  if (path.empty()) return;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) Log::Error("[App] cannot write the frame log " + path);
}

FrameLog::~FrameLog() {
  if (!file_) return;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(file_, "peak_rss_kib %ld\n", usage.ru_maxrss);
  std::fclose(file_);
}

void FrameLog::BeginFrame() {
  if (!file_) return;
  start_ = std::chrono::steady_clock::now();
  // A frame without a swap, such as a run's first, then logs 0 instead of the swap before.
  swapMs_ = 0;
  cpuStart_ = CpuMilliseconds();
  threadCpuStart_ = ThreadCpuMilliseconds();
}

void FrameLog::SwapBegins() {
  if (file_) swapStart_ = std::chrono::steady_clock::now();
}

void FrameLog::SwapEnds() {
  if (file_)
    swapMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - swapStart_).count();
}

void FrameLog::EndFrame(const RenderStats& stats) {
  if (!file_) return;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  std::fprintf(file_, "%ld %.3f %s %d %d %d %d %d %d %.3f %d %.3f %.3f %.3f\n", frame_++, ms, FramePhase(),
               stats.drawCalls, stats.shadowDrawCalls, stats.triangles, stats.meshesSubmitted, stats.meshesCulled,
               stats.uiBatches, CpuMilliseconds() - cpuStart_, stats.stillShadowRedraws,
               ThreadCpuMilliseconds() - threadCpuStart_, ms - swapMs_, swapMs_);
}
