#pragma once

#include "engine/director/GLView.h"
