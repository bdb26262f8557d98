#include "engine/base/Ref.h"

#include "engine/scene/Node.h"
