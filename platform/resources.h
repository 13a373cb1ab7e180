#pragma once
// The resources folder: authored data below resources/, by path ("Data/Maps", "GUI/HomeGUI",
// "Templates/Coin"; ".json" may be left out). A missing path answers none, never a crash.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

using Json = nlohmann::json;
using JsonPtr = std::shared_ptr<const Json>;

class Resources {
 public:
  static void SetRoot(std::string path);
  static const std::string& Root();
  // The absolute file path of a resource path, or empty when no such file exists.
  static std::string Resolve(std::string_view path);
  static std::optional<std::string> LoadText(std::string_view path);
  // Parsed JSON, cached by path; null (with one error line naming the file) when missing or
  // malformed.
  static JsonPtr LoadJson(std::string_view path);
  // Parses these resources on a worker thread into the cache LoadJson reads, so that a later load
  // finds them parsed; paths already cached are skipped and a tree once handed out stays the one
  // cached. Missing or malformed files are left for LoadJson to report.
  static void Prefetch(std::vector<std::string> paths);
  // Waits for the prefetches under way.
  static void WaitForPrefetches();
  static void ClearCache();
};

// An asynchronous load: parsed on a worker thread, polled per frame through IsDone().
class ResourceRequest {
 public:
  virtual ~ResourceRequest() = default;
  virtual bool IsDone() const = 0;
  virtual JsonPtr Result() const = 0;  // null while not done or when the load failed
};
std::shared_ptr<ResourceRequest> LoadJsonAsync(std::string_view path);
