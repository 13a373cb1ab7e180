/*
 * Passes each message to an optional sink, then prints it to stderr with a prefix for its level
 * while output is enabled. One mutex covers both steps, so messages from different threads do not
 * mix.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>

namespace {
bool g_enabled = true;
std::function<void(LogLevel, const std::string&)> g_sink;
std::mutex g_mutex;
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(g_mutex);
  // The sink runs with the mutex held, so it must not log or call SetSink itself.
  if (g_sink) g_sink(level, std::string(message));
  if (!g_enabled) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}
void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }
void Log::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Log::IsEnabled() { return g_enabled; }
void Log::SetSink(std::function<void(LogLevel, const std::string&)> sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}
