#pragma once
// Log lines with a level. Framework lines carry a bracketed origin ("[GuiController] Open gui: X").
// Written to standard error only while enabled (the game's debug switch); errors are always kept
// for a sink installed by tests.
#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
  // Receives every line, enabled or not (tests). Pass nullptr to remove.
  static void SetSink(std::function<void(LogLevel, const std::string&)> sink);
};
