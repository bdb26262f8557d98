#include "engine/context/Context.h"
