#pragma once
// One HTTP(S) request with libcurl, for the service transports: bounded in time and size, only
// http and https (redirects included), cancellable from another thread. Blocks its caller, so it
// is only called from the transports' own threads.
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

struct HttpRequest {
  std::string url;
  bool post = false;
  std::string body;                  // POST body
  std::vector<std::string> headers;  // "Name: value"
  std::chrono::milliseconds connectTimeout{2000};
  std::chrono::milliseconds totalTimeout{10000};
  size_t maxResponseBytes = 1024 * 1024;  // a longer answer is cut off and refused
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
  bool completed = false;  // an HTTP answer arrived whole (any status)
  long status = 0;
  bool tooLarge = false;
  std::string body;
  std::string error;  // why it did not complete (no URL, password or header in it)
};

HttpResponse PerformHttp(const HttpRequest& request);
// What may be logged of a URL: "scheme://host[:port]", without user, password, path or query.
std::string RedactedUrl(const std::string& url);
bool IsHttpUrl(const std::string& url);
