#pragma once
// The application and device as game code sees them: frame rate, screen, safe area, screen
// saver, web links, identity. The app installs its window (real or headless) at start; without
// one the answers are those of a 1280x720 screen and requests are kept or refused.
#include <string>
#include <string_view>

#include "platform/math.h"

class IWindow;

class Application {
 public:
  // The window the game runs in; null when none (tests).
  static void SetWindow(IWindow* window);
  static IWindow* Window();

  static void SetTargetFrameRate(int framesPerSecond);
  static int TargetFrameRate();
  // Screen size in window pixels and the part of it not covered by notches or system bars.
  static Vector2 ScreenSize();
  static Rect SafeArea();
  static void SetKeepScreenOn(bool on);
  static bool KeepScreenOn();
  // Opens an http or https link in the browser (the desktop opener, no shell); false when refused.
  static bool OpenURL(std::string_view url);
  // Captures the pointer for look controls (desktop); see IWindow::SetPointerCaptured.
  static void SetPointerCaptured(bool captured);
  static bool PointerCaptured();

  static std::string Platform();     // "Linux"
  static std::string Identifier();   // the package identifier
  static std::string ProductName();  // "Hideout"
  static std::string Version();
  // Asks the app to end after this frame.
  static void Quit();
  static bool QuitRequested();
  // SIGINT, SIGTERM and SIGHUP ask the app to quit (as closing the window does), so the frame
  // ends, progress is saved and the process exits normally; SIGPIPE is ignored, so a closed
  // standard output shows as a failed write instead of killing the process.
  static void QuitOnSignals();
};
