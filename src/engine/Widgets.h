#pragma once
// The UI widgets and the trigger area, each in its own file; this header brings them all.
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Collider2D.h"
#include "engine/HandlerCall.h"
#include "engine/Image.h"
#include "engine/ScrollSnap.h"
#include "engine/Slider.h"
#include "engine/Text.h"
