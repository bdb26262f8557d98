#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/context/Context.h"
