#pragma once
#include "base/Base.h"
#include "shell/Menu.h"
#include <vector>
