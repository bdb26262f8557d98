#include "engine/context/Context.h"

#include "engine/scene/Node.h"
