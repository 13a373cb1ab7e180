/*
 * Performs one blocking HTTP request with libcurl and reports the outcome in the returned response
 * instead of throwing an error of its own. PerformHttp sets up a fresh handle per call, and
 * libcurl calls back into Write for received data and Progress for cancellation while the transfer
 * runs. Each callback can end the transfer through its return value. Calls share nothing but the
 * one-time library setup.
 */
#include "engine/services/http.h"

#include <mutex>

#include <curl/curl.h>

namespace {
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What Write needs from the current request. `tooLarge` lets PerformHttp tell its own abort from
// other write errors.
struct Sink {
  std::string* body;
  size_t limit;
  bool tooLarge = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  // The limit itself is allowed. With a limit of 1000 and 900 bytes held, a block of 200 is
  // refused whole and the body stays at 900.
  if (sink->body->size() + n > sink->limit) {
    sink->tooLarge = true;
    return 0;  // aborts the transfer
  }
  sink->body->append(data, n);
  return n;
}

// A nonzero result makes libcurl abort. A null flag means the request cannot be cancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel && cancel->load() ? 1 : 0;
}
}  // namespace

bool IsHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Keeps scheme, host and port, and drops user info, path, query and fragment.
std::string RedactedUrl(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "(not a URL)";
  size_t hostStart = scheme + 3;
  size_t hostEnd = url.find_first_of("/?#", hostStart);
  if (hostEnd == std::string::npos) hostEnd = url.size();
  // The last @ before the path ends the user info; one further left than the host part is ignored.
  const size_t at = url.rfind('@', hostEnd);
  if (at != std::string::npos && at >= hostStart) hostStart = at + 1;
  return url.substr(0, scheme + 3) + url.substr(hostStart, hostEnd - hostStart);
}

// `completed` means an answer arrived in full, whatever its status: a 404 is completed too. After
// a failure the body may hold a partial answer.
HttpResponse PerformHttp(const HttpRequest& request) {
  HttpResponse response;
  if (!IsHttpUrl(request.url)) {
    response.error = "only http and https URLs are used";
    return response;
  }
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "libcurl could not start";
    return response;
  }
  Sink sink{&response.body, request.maxResponseBytes};
  curl_slist* headers = nullptr;
  for (const auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "hideout");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  // Progress is only called with this switched off.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps the pointer without copying, so the body must stay unchanged until the
    // transfer ends. The explicit size allows zero bytes in it.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  response.tooLarge = sink.tooLarge;
  if (code == CURLE_OK) {
    response.completed = true;
  } else if (sink.tooLarge) {
    response.error = "the answer is over " + std::to_string(request.maxResponseBytes) + " bytes";
  } else {
    response.error = curl_easy_strerror(code);
  }
  // The list must outlive the transfer, as libcurl does not copy it.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}
