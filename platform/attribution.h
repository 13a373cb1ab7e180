#pragma once
// The install-attribution service: started with the app's token and options; told of ad revenue.
// The desktop stand-in records what it is told.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"

struct AttributionOptions {
  bool sandbox = false;  // test environment
  bool sendInBackground = false;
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
// Revenue records a recording service kept (empty for any other kind).
const std::vector<AdRevenue>& RecordedRevenue(const IAttribution& attribution);
