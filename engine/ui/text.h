// Text: declared with the other drawable widgets in graphic.h; this header is the short name.
#pragma once

#include "engine/ui/graphic.h"
