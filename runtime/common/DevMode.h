#pragma once
// Development shortcuts (the game's --dev option): off unless the app turns them on.
void SetDevMode(bool dev);
bool DevMode();
