#include "app/GameApp.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>

#include "app/FrameLog.h"
#include "app/GraphicsQuality.h"
#include "app/MatchJobs.h"
#include "app/Options.h"
#include "app/autopilot/HeadlessMatchRunner.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/time.h"
#include "platform/ui_draw.h"
#include "platform/window.h"
#include "app/DirectStart.h"
#include "app/Frame.h"
#include "app/autopilot/Autopilot.h"
#include "services/AlarmManager.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// An option the content cannot serve (a map past the list) ends the run as any bad option does.
void ReportBadOption(const std::string& why) { std::cerr << "hideout: " << why << '\n' << UsageText(); }

SafeInsets InsetsOf(const Options& o) {
  return {static_cast<float>(o.safeInsets[0]), static_cast<float>(o.safeInsets[1]), static_cast<float>(o.safeInsets[2]),
          static_cast<float>(o.safeInsets[3])};
}

int RunHeadless(const Options& o, IWindow& headless) {
  auto step = [&headless] {
    headless.PollEvents(FrameInput());
    StepFrame(kFrame, headless.Size(), headless.SafeArea());
  };
  if (o.frames >= 0) {
    for (long i = 0; i < o.frames && !Application::QuitRequested(); ++i) step();
    return 0;
  }
  // Whole matches played by the autopilot; standard output carries only their JSON lines.
  HeadlessRunSettings settings;
  settings.mapPosition = o.map;
  settings.team = o.team;
  settings.matches = std::max(1, o.matches);
  settings.frameSeconds = kFrame;
  // A match played on its own by a run of several processes takes the map its place in the run gives.
  if (const char* first = std::getenv("HIDEOUT_FIRST_MATCH"); first && *first)
    settings.firstMatch = std::max(0, std::atoi(first));
  HeadlessMatchRunner runner(settings, step);
  int code = runner.Run(std::cout);
  if (!runner.BadOption().empty()) ReportBadOption(runner.BadOption());
  // Where the run's wall-clock time went, for benchmarks (HIDEOUT_TIMES=FILE).
  if (const char* timesPath = std::getenv("HIDEOUT_TIMES"); timesPath && *timesPath) {
    std::ofstream times(timesPath);
    times << HeadlessMatchRunner::ToJson(runner.Times(), kFrame) << '\n';
    if (!times) Log::Warning(std::string("[Headless] could not write the run's times to ") + timesPath);
  }
  return code;
}

// The window's minimise and restore are the app's pause and resume.
void FollowMinimised(IWindow& window) {
  static bool minimised = false;
  if (window.IsMinimized() == minimised) return;
  minimised = !minimised;
  GetWorld().SetApplicationPaused(minimised);
}
int RunWindow(const Options& o, IWindow& window) {
  auto renderer = CreateGlRenderer();
  if (!renderer) return 1;
  UiDrawList ui;
  std::unique_ptr<DirectStart> start;
  if (o.map > 0) start = std::make_unique<DirectStart>(o.map, o.team == "seeker", o.matches);
  std::unique_ptr<Autopilot> autopilot;
  if (o.autopilot) autopilot = std::make_unique<Autopilot>();
  GraphicsQuality quality;
  // Scripted runs (tests, screenshots) draw at high quality unless told, and measure nothing.
  if (o.frames >= 0 && o.quality < 0) SceneRenderer::SetShadowQuality(GraphicsQuality::HIGH);
  else quality.Start(o.quality);
  auto last = std::chrono::steady_clock::now();
  long frame = 0;
  FrameLog log(o.frameLog);
  if (o.uncapped) window.SetVsync(false);
  bool drawnUnshown = false;  // the last frame drawn is still to be put on the screen
  while (!Application::QuitRequested()) {
    log.BeginFrame();
    window.PollEvents(FrameInput());
    FollowMinimised(window);
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (frame > 0) quality.FrameDrawn(dt);
    if (o.frames >= 0) dt = kFrame;  // scripted runs step like headless ones
    dt = std::min(dt, 0.1f);
    renderer->SetScreenSize(window.Size(), window.DrawableSize());
    if (start) {
      start->Tick();
      if (!start->BadOption().empty()) {
        ReportBadOption(start->BadOption());
        return 2;
      }
    }
    if (autopilot) autopilot->Tick(dt);
    StepFrame(dt, window.Size(), window.SafeArea());
    BuildUi(ui);
    // The frame before goes on the screen only now: the renderer's threads drew it beside this
    // frame's update.
    if (drawnUnshown) {
      log.SwapBegins();
      window.SwapBuffers();
      log.SwapEnds();
      drawnUnshown = false;
    }
    SceneRenderer::Render(*renderer, MainCamera(), &ui);
    ++frame;
    if (o.frames >= 0 && frame >= o.frames) {
      if (!o.screenshot.empty()) {
        ImagePtr shot = renderer->ReadPixels();
        if (!shot || !SavePng(*shot, o.screenshot)) return 1;
      }
      break;
    }
    // The scene's frame rate setting may change on any frame; a measuring run keeps no limit.
    if (o.uncapped) window.SetTargetFrameRate(0);
    renderer->Flush();
    drawnUnshown = true;
    log.EndFrame(renderer->Stats());
  }
  return 0;
}

// The house ad network with its authored settings; none (with one line on standard error) when
// they are out of range, which stops the start.
std::unique_ptr<IAdNetwork> MakeAdNetwork(const Options& o, uint64_t seed) {
  constexpr const char* SETTINGS = "Data/Ads/Network";
  HouseAdSettings settings;
  if (auto text = Resources::LoadText(SETTINGS)) {
    std::string error;
    auto parsed = ParseHouseAdSettings(*text, error);
    if (!parsed) {
      std::cerr << "hideout: " << Resources::Resolve(SETTINGS) << ": " << error << '\n';
      return nullptr;
    }
    settings = *parsed;
  } else {
    Log::Warning("[App] no ad network settings at " + std::string(SETTINGS) + "; using the defaults");
  }
  const char* off = std::getenv("HIDEOUT_NO_ADS");
  settings.disabled = o.noAds || (off && *off && std::string(off) != "0");
  settings.seed = seed;
  return CreateHouseAdNetwork(settings);
}

// One game per save file: an exclusive lock on "<save>.lock", held until the process ends. Two
// games on one file would each write what they last read and lose the other's progress.
class SaveFileLock {
 public:
  explicit SaveFileLock(const std::string& savePath) {
    fd_ = ::open((savePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;  // no folder to lock in: the store reports the file itself
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      busy_ = errno == EWOULDBLOCK;
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~SaveFileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  SaveFileLock(const SaveFileLock&) = delete;
  SaveFileLock& operator=(const SaveFileLock&) = delete;
  bool Busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

// Shows the reminder that fell due since the last call through the desktop notification service.
int NotifyDue() {
  SetNotifications(CreateDesktopNotifications(Application::ProductName()));
  const int due = AlarmManager::ShowDueReminders();
  const int shown = due > 0 ? Notifications().Flush(std::chrono::seconds(5)) : 0;
  Log::Info("[App] " + std::to_string(due) + " reminders fell due; " + std::to_string(shown) + " shown");
  SetNotifications(nullptr);
  return 0;
}
}  // namespace

int RunGame(const Options& o) {
  Log::SetEnabled(!o.quiet);
  // A window is tried when one is asked for and there is a display to put it on.
  const bool tryWindow = !o.headless && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"));
  // With a window, the software renderer's threads and the workers allocate little but would
  // each take a malloc arena of their own; one arena for all keeps the window's memory lower.
  if (tryWindow) mallopt(M_ARENA_MAX, 1);
  const std::string savePath = o.prefsPath.empty() ? DefaultPreferencesPath() : o.prefsPath;
  std::optional<SaveFileLock> saveLock;
  if (!o.notifyDue) {
    saveLock.emplace(savePath);
    if (saveLock->Busy()) {
      std::cerr << "hideout: " << savePath << " is in use by another running game; close it first\n";
      return 1;
    }
  }
  Log::Info("[App] Hideout " + Application::Version() + ", content from " + Resources::Root());
  if (o.jobs > 0) return RunMatchJobs(o, savePath, std::cout);
  const uint64_t seed = o.seedGiven ? o.seed : std::random_device{}();
  Random::InitState(seed);
  if (o.notifyDue) {
    SetPreferences(CreateSqlitePreferences(savePath));
    const int code = NotifyDue();
    SetPreferences(nullptr);
    return code;
  }
  auto ads = MakeAdNetwork(o, seed);
  if (!ads) return 1;
  SetAdNetwork(std::move(ads));
  SetPreferences(CreateSqlitePreferences(savePath));
  SetAnalytics(CreateDesktopAnalytics(DesktopAnalyticsSettingsFromEnvironment(o.eventsPath)));
  SetNotifications(CreateDesktopNotifications(Application::ProductName()));
  SetDevMode(o.dev);
  ResetWorld();

  std::unique_ptr<IWindow> window;
  bool headless = !tryWindow;
  if (!headless) {
    WindowSettings ws;
    ws.width = o.width;
    ws.height = o.height;
    ws.fullscreen = o.fullscreen;
    ws.safeInsets = InsetsOf(o);
    window = CreateSdlWindow(ws);
    if (!window) {
      Log::Warning("[App] no window could be opened; running headless");
      headless = true;
    }
  }
  if (headless) {
    WindowSettings ws;
    ws.width = o.width;
    ws.height = o.height;
    ws.safeInsets = InsetsOf(o);
    window = CreateHeadlessWindow(ws);
  } else {
    SetAudio(CreateOpenAlAudio());  // before any scene object makes a sound source
  }
  Application::SetWindow(window.get());
  if (!SceneManager::LoadScene(0)) {
    Log::Error("[App] the main scene failed to load");
    Application::SetWindow(nullptr);
    SetNotifications(nullptr);
    SetAnalytics(nullptr);
    return 1;
  }
  int code = headless ? RunHeadless(o, *window) : RunWindow(o, *window);
  GetWorld().Clear();
  Application::SetWindow(nullptr);
  SetNotifications(nullptr);
  SetAnalytics(nullptr);  // writes what is still queued
  Preferences().Save();
  SetPreferences(nullptr);
  SetAdNetwork(nullptr);
  return code;
}
