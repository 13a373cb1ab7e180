/*
 * Locates the installed data folder from the executable's path once, then returns the remembered
 * result.
 */
#include "engine/core/install_layout.h"

#include <filesystem>

const std::string& InstalledDataDir() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    // For example, /usr/bin/hideout leads to /usr/share/hideout.
    fs::path data = exe.parent_path().parent_path() / "share" / "hideout";
    if (!fs::is_directory(data / "resources", ec)) return std::string();
    return data.lexically_normal().string();
  }();
  return dir;
}
