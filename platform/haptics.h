#pragma once
// Haptic feedback: the soft-impact pulse of hits and pick-ups. Desktops have no actuator: the
// stand-in only counts the pulses asked for (tests read the count).
#include <memory>

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  // Whether the device can pulse at all.
  virtual bool IsSupported() const = 0;
  // One short, soft pulse.
  virtual void SoftImpact() = 0;
  // Pulses asked for since the start (also when unsupported).
  virtual int PulseCount() const = 0;
};

// The process-wide haptics service (the counting stand-in unless the app installs another).
IHaptics& Haptics();
void SetHaptics(std::unique_ptr<IHaptics> haptics);
std::unique_ptr<IHaptics> CreateCountingHaptics();
