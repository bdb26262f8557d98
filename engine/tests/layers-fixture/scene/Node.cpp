#include "engine/scene/Node.h"

#include "engine/base/Ref.h"
#include "engine/context/Context.h"
