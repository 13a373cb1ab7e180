#pragma once
// The install-attribution service: started with the app's token and options; told of ad revenue.
// The desktop stand-in records what it is told.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"

struct AttributionOptions {
  bool sandbox = false;  // test environment (production otherwise)
  std::string logLevel = "Info";
  bool sendInBackground = false;
  bool eventBuffering = false;
  bool openDeferredDeepLinks = true;
  bool costData = false;
  bool preinstallTracking = false;
  bool readStoreAttribution = true;
  bool readAdvertisingId = true;
  bool childDirected = false;
  bool playStoreKids = false;
  bool linkMe = false;
  std::function<void(const std::string&)> logSink;  // the SDK's log messages
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  // The token is a setting of the app, never written in code.
  virtual void Start(const std::string& appToken, const AttributionOptions& options) = 0;
  virtual bool Started() const = 0;
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
};

std::unique_ptr<IAttribution> CreateRecordingAttribution();
// The process-wide service (a recording one until the app sets another).
IAttribution& Attribution();
void SetAttribution(std::unique_ptr<IAttribution> attribution);
// Revenue records a recording service kept (empty for any other kind).
const std::vector<AdRevenue>& RecordedRevenue(const IAttribution& attribution);
// The options a recording service was started with.
const AttributionOptions& RecordedOptions(const IAttribution& attribution);
