#include "cursor/HoldFlow.h"
