/*
 * Keeps the process-wide application settings and passes requests on to the current window, if
 * there is one. Frame rate and screen-on settings are stored here as well, so they can be chosen
 * before a window exists.
 */
#include "platform/app.h"

#include <csignal>

#include "platform/window.h"

namespace {
volatile std::sig_atomic_t signalledQuit = 0;
// The handler only sets a flag of the type a signal handler may write; QuitRequested picks it up
// when next asked.
extern "C" void OnQuitSignal(int) { signalledQuit = 1; }

struct AppState {
  IWindow* window = nullptr;
  int targetFrameRate = 60;
  bool keepScreenOn = false;
  bool quit = false;
};
AppState& S() {
  static AppState s;
  return s;
}
}  // namespace

void Application::SetWindow(IWindow* window) {
  S().window = window;
  // A new window receives the stored settings at once; null detaches the window and keeps them.
  if (window) {
    window->SetTargetFrameRate(S().targetFrameRate);
    window->SetKeepScreenOn(S().keepScreenOn);
  }
}
IWindow* Application::Window() { return S().window; }

void Application::SetTargetFrameRate(int fps) {
  S().targetFrameRate = fps;
  if (S().window) S().window->SetTargetFrameRate(fps);
}
int Application::TargetFrameRate() { return S().targetFrameRate; }
Vector2 Application::ScreenSize() { return S().window ? S().window->Size() : Vector2(1280, 720); }
Rect Application::SafeArea() {
  if (S().window) return S().window->SafeArea();
  return Rect{0, 0, 1280, 720};
}
void Application::SetKeepScreenOn(bool on) {
  S().keepScreenOn = on;
  if (S().window) S().window->SetKeepScreenOn(on);
}
bool Application::KeepScreenOn() { return S().keepScreenOn; }
bool Application::OpenURL(std::string_view url) { return S().window && S().window->OpenURL(url); }
void Application::SetPointerCaptured(bool captured) {
  if (S().window) S().window->SetPointerCaptured(captured);
}
bool Application::PointerCaptured() { return S().window && S().window->PointerCaptured(); }
std::string Application::Platform() { return "Linux"; }
std::string Application::Identifier() { return "games.hideout.hideandseek"; }
std::string Application::ProductName() { return "Hideout"; }
std::string Application::Version() { return HIDEOUT_VERSION; }
void Application::Quit() {
  S().quit = true;
  if (S().window) S().window->RequestQuit();
}
// Any one source is enough: a call to Quit, a caught signal or the window itself.
bool Application::QuitRequested() {
  return S().quit || signalledQuit || (S().window && S().window->QuitRequested());
}
void Application::QuitOnSignals() {
  struct sigaction quit {};
  quit.sa_handler = OnQuitSignal;
  sigemptyset(&quit.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &quit, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // With SIGPIPE ignored, writing to a closed pipe or socket returns an error instead of ending
  // the process.
  sigaction(SIGPIPE, &ignore, nullptr);
}
