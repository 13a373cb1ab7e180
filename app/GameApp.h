#pragma once
struct Options;
// Boots the main scene and runs the frame loop of the chosen backend; returns the exit code.
int RunGame(const Options& options);
