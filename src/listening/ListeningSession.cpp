#include "listening/ListeningSession.h"
