#pragma once

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
