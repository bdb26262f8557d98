#include "engine/context/Context.h"
#include "engine/log/Log.h"
