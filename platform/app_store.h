#pragma once
// The app store's in-app review prompt and the system share sheet. The desktop has neither: the
// stand-in answers that no review prompt was shown (callers open the store page instead), and a
// share puts the text on the clipboard.
#include <functional>
#include <memory>
#include <string>

class IAppStore {
 public:
  virtual ~IAppStore() = default;
  // Asks for the in-app review prompt; `done(shown)` runs once.
  virtual void RequestReview(std::function<void(bool shown)> done) = 0;
  // Offers a text (with a link) to share; answers whether it went anywhere.
  virtual bool Share(const std::string& text) = 0;
};

// Desktop: no review prompt; sharing copies the text to the window's clipboard when there is one.
std::unique_ptr<IAppStore> CreateDesktopAppStore();
