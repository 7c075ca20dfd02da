#include "dictation/HoldFlow.h"
