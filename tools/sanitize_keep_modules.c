// Preloaded by tools/sanitize.sh: dlclose leaves every module mapped until the process ends, so
// LeakSanitizer's exit-time report can name the library each leaked block came from (a module
// unloaded before the report, such as the graphics driver, shows only as "<unknown module>",
// which no suppression can match).
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
