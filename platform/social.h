#pragma once
// The social network's app SDK: initialised once; its audience-network data-processing options
// are set before any ad request. The desktop stand-in records the calls.
#include <memory>
#include <string>
#include <vector>

class ISocial {
 public:
  virtual ~ISocial() = default;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // Data-processing options ("LDU" and the like) with a country and state code (0: none).
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
};

std::unique_ptr<ISocial> CreateRecordingSocial();
// The process-wide SDK (a recording one until the app sets another).
ISocial& Social();
void SetSocial(std::unique_ptr<ISocial> social);
// The data-processing options a recording SDK was given (empty for any other kind).
std::vector<std::string> RecordedDataProcessingOptions(const ISocial& social);
