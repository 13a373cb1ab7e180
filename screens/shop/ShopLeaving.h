#pragma once
// What both shops do when the player leaves them.
namespace ShopLeaving {
// The store can show an interstitial and remote entry 0 (an interstitial on leaving a shop) is on.
bool ShowsInterstitial();
// Closes the shop, opens the home screen and puts the last item equipped for good back on.
void Leave(const char* shopName);
}  // namespace ShopLeaving
