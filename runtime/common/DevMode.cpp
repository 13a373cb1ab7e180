/*
 * Keeps one program-wide flag, false until SetDevMode changes it.
 */
#include "runtime/common/DevMode.h"

namespace {
bool g_dev = false;
}

void SetDevMode(bool dev) { g_dev = dev; }
bool DevMode() { return g_dev; }
