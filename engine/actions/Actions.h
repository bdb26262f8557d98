// Everything about actions in one include.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Containers.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
