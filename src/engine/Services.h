#pragma once
// The device services and the main thread's task queue, each in its own file; this header brings both.
#include "engine/Device.h"
#include "engine/MainThreadQueue.h"
